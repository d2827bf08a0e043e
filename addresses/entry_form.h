// The address entry form: one record at a time in 19 fields, paging, the group-name
// and keyword lists.
#pragma once

int adr_daten_inp(int flag);  // the form; flag as the callers pass it (1 from the menus)
void setze_felder();          // empty bars of every field of the current mask
void wr_eintr();              // the current record drawn into the current mask
void eintr_weiter();
void eintr_back();
void f_eintrnr();
void l_eintr();
int gr_stichw_ausw(int flag, int bszl, int bssp, int anzsp, const char* tkey, char* ptr);
void new_gr_name();
void new_stichw();
