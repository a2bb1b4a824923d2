#include "sim/ActionTable.h"

void addAppleActions(ActionTable&) {}
