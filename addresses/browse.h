// The overview list, mark and delete, mark and print, search and print.
#pragma once

void view_daten();
void dat_del();
void dat_mark_drck();
int dat_such_drck(int flag);
