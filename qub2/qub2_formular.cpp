// The form entries of the main menu: each runs its screen of the form module.
#include "qub2/qub2_formular.h"

#include "forms/ausfuellen.h"
#include "forms/eigenform.h"
#include "forms/entwurf.h"
#include "forms/form_konfig.h"
#include "letters/brief.h"
#include "qub2/qub2_windows.h"

int formular_im_speicher() { return eigenform_flag != 0 ? 1 : 0; }
void formular_laden() { load_eigenform(); }
void formular_entwerfen() { creat_eigenform(1); }
void formular_korrigieren() { creat_eigenform(2); }
void formular_ausfuellen() { ausf_eigenform(); }
void formular_anpassung() { eigen_anpsg(); }

void formular_einrichten() {
  // The form screens' windows come from QUB2's window table.
  form_einrichten({qub2_fenster_tab, {window32, wtxt32}, {window25, wtxt25}});
  // The field map is the letter's field-mark buffer: the letter editor and the form
  // screens never run at the same time.
  eigen_puffer_setzen(eigen_sppl_ptr, schr_erl_ptr, feld_eintr_v);
}
