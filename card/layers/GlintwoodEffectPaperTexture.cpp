#include "card/layers/GlintwoodEffect.h"

void GlintwoodEffect::updatePaperTexture (int, int) {}
