#include "sim/ActionTable.h"

void addAdsActions(ActionTable&) {}
