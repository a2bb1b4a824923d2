#include "sim/ActionTable.h"

void addAudioActions(ActionTable&) {}
