// The form entries of the main menu. Until the form module is linked in, no form is
// ever in memory: "laden" and "entwerfen" do nothing, and the menu answers the other
// three with "Kein Etikett im Speicher".
#include "qub2/qub2_formular.h"

int formular_im_speicher() { return 0; }
void formular_laden() {}
void formular_entwerfen() {}
void formular_korrigieren() {}
void formular_ausfuellen() {}
void formular_anpassung() {}
void formular_einrichten() {}
