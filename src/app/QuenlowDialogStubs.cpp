// Stand-ins for the model dialogs until they are built.

#include "Quenlow.h"

void Quenlow::showAudioRouter()   {}
void Quenlow::showDirectOutputs() {}
