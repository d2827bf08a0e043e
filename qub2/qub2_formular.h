// The form entries of QUB2's main menu (3-7): what each runs. The form functions are
// built in forms/; this file is the one place where the menu reaches them.
#pragma once

// 1 while a form is in memory (eigenform_flag of the form document).
int formular_im_speicher();
// Entry 3 "laden": the form chooser and loading; afterwards formular_im_speicher says
// whether a form was loaded.
void formular_laden();
// Entry 4 "entwerfen": the designer with a new form.
void formular_entwerfen();
// Entry 5 "korrigieren": the designer with the form in memory.
void formular_korrigieren();
// Entry 6 "ausfüllen/drucken": the fill-in screen with printing.
void formular_ausfuellen();
// Entry 7 "Anpassung": the form adjustment.
void formular_anpassung();
// Start-up: hands the form module its windows and its buffers.
void formular_einrichten();
