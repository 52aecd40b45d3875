#pragma once

#include "ImageKnobLnF.h"

/* The continuous knob skins of the Pelm, Drel and Tumo pages: three cap colours
   in the four sizes (Small S, Large L, HugeSmall SH, HugeLarge LH), each the
   shared image knob frame with the continuous family of its colour. */

class BlueKnobSmallLnF : public ImageKnobLnF { public: BlueKnobSmallLnF(); };
class BlueKnobLargeLnF : public ImageKnobLnF { public: BlueKnobLargeLnF(); };
class BlueKnobHugeSmallLnF : public ImageKnobLnF { public: BlueKnobHugeSmallLnF(); };
class BlueKnobHugeLargeLnF : public ImageKnobLnF { public: BlueKnobHugeLargeLnF(); };

class GreyKnobSmallLnF : public ImageKnobLnF { public: GreyKnobSmallLnF(); };
class GreyKnobLargeLnF : public ImageKnobLnF { public: GreyKnobLargeLnF(); };
class GreyKnobHugeSmallLnF : public ImageKnobLnF { public: GreyKnobHugeSmallLnF(); };
class GreyKnobHugeLargeLnF : public ImageKnobLnF { public: GreyKnobHugeLargeLnF(); };

class RedKnobSmallLnF : public ImageKnobLnF { public: RedKnobSmallLnF(); };
class RedKnobLargeLnF : public ImageKnobLnF { public: RedKnobLargeLnF(); };
class RedKnobHugeSmallLnF : public ImageKnobLnF { public: RedKnobHugeSmallLnF(); };
class RedKnobHugeLargeLnF : public ImageKnobLnF { public: RedKnobHugeLargeLnF(); };
