#include "sim/ActionTable.h"

void addGoogleActions(ActionTable&) {}
