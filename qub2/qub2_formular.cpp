// The form entries of the main menu: each runs its screen of the form module.
#include "qub2/qub2_formular.h"

#include "forms/ausfuellen.h"
#include "forms/eigenform.h"
#include "forms/entwurf.h"
#include "letters/brief.h"
#include "qub2/qub2_windows.h"

int formular_im_speicher() { return eigenform_flag != 0 ? 1 : 0; }
void formular_laden() { load_eigenform(); }
void formular_entwerfen() { creat_eigenform(1); }
void formular_korrigieren() { creat_eigenform(2); }
void formular_ausfuellen() { ausf_eigenform(); }
void formular_anpassung() { eigen_anpsg(); }

void formular_einrichten() {
  frm_fenster[1] = hwndw;
  frm_fenster[3] = window3;
  frm_fenster[21] = window21;
  frm_fenster[24] = window24;
  frm_fenster[25] = window25;
  frm_fenster[26] = window26;
  frm_fenster[31] = window31;
  frm_fenster[33] = window33;
  frm_fenster[34] = window34;
  frm_fenster[35] = window35;
  frm_fenster[36] = window36;
  frm_fenster[38] = window38;
  frm_window_anpsg = window32;
  frm_wtxt_anpsg = wtxt32;
  frm_window_chooser = window6;
  frm_wtxt_chooser = wtxt6;
  frm_window_verkl = window25;
  frm_wtxt_verkl = wtxt25;
  // The field map is the letter's field-mark buffer: the letter editor and the form
  // screens never run at the same time.
  eigen_puffer_setzen(eigen_sppl_ptr, schr_erl_ptr, feld_eintr_v);
}
