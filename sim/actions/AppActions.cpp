#include "sim/ActionTable.h"

void addAppActions(ActionTable&) {}
