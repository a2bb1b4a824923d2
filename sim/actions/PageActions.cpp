#include "sim/ActionTable.h"

void addPageActions(ActionTable&) {}
