// The four editing screens of the configuration menu. Each shows its fields, lets the user
// edit the record given (the menu's working copy) and returns when the user leaves with Esc.
#pragma once

#include "reader/config/config_record.h"

namespace kavrik {

struct Kavrik;

void editPaths(Kavrik& k, ConfigRecord& record);
void editPackers(Kavrik& k, ConfigRecord& record);
void editGeneral(Kavrik& k, ConfigRecord& record);
void editToggles(Kavrik& k, ConfigRecord& record);

}  // namespace kavrik
