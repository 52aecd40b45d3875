/*
 * Declares 32 skin classes, eight controls in four sizes each. Each derives publicly from
 * ImageKnobLnF and declares only a default constructor, whose body is in KovoKnobSkins.cpp. None
 * holds members of its own, so an instance can stand wherever an ImageKnobLnF is expected. A page
 * picks the skin it wants by type alone, with no arguments to get wrong at the call site.
 */
#pragma once

#include "ImageKnobLnF.h"

/* The knob skins of the Kovo page: one class per control and size, each the
   shared image knob frame set up with its family (KnobFamily). S and L draw
   the small knobs of the regular and large view, SH and LH the big knob. */

class VorlKnobPotMeter_S_LnF : public ImageKnobLnF { public: VorlKnobPotMeter_S_LnF(); };
/* Names follow Vorl, the control, the size suffix and LnF. The compiler does not check that a
   class's constructor passes the family and size its name promises, so the two files must be kept
   in step by hand. */
class VorlKnobPotMeter_L_LnF : public ImageKnobLnF { public: VorlKnobPotMeter_L_LnF(); };
class VorlKnobPotMeter_SH_LnF : public ImageKnobLnF { public: VorlKnobPotMeter_SH_LnF(); };
class VorlKnobPotMeter_LH_LnF : public ImageKnobLnF { public: VorlKnobPotMeter_LH_LnF(); };

/* The compress-recovery group sits apart from limit recovery further down, even though both knobs
   are recovery controls. */
class VorlKnobCompressRecovery_S_LnF : public ImageKnobLnF { public: VorlKnobCompressRecovery_S_LnF(); };
class VorlKnobCompressRecovery_L_LnF : public ImageKnobLnF { public: VorlKnobCompressRecovery_L_LnF(); };
class VorlKnobCompressRecovery_SH_LnF : public ImageKnobLnF { public: VorlKnobCompressRecovery_SH_LnF(); };
class VorlKnobCompressRecovery_LH_LnF : public ImageKnobLnF { public: VorlKnobCompressRecovery_LH_LnF(); };

class VorlKnobGainMakeup_S_LnF : public ImageKnobLnF { public: VorlKnobGainMakeup_S_LnF(); };
class VorlKnobGainMakeup_L_LnF : public ImageKnobLnF { public: VorlKnobGainMakeup_L_LnF(); };
class VorlKnobGainMakeup_SH_LnF : public ImageKnobLnF { public: VorlKnobGainMakeup_SH_LnF(); };
class VorlKnobGainMakeup_LH_LnF : public ImageKnobLnF { public: VorlKnobGainMakeup_LH_LnF(); };

class VorlKnobCompressThreshold_S_LnF : public ImageKnobLnF { public: VorlKnobCompressThreshold_S_LnF(); };
class VorlKnobCompressThreshold_L_LnF : public ImageKnobLnF { public: VorlKnobCompressThreshold_L_LnF(); };
class VorlKnobCompressThreshold_SH_LnF : public ImageKnobLnF { public: VorlKnobCompressThreshold_SH_LnF(); };
class VorlKnobCompressThreshold_LH_LnF : public ImageKnobLnF { public: VorlKnobCompressThreshold_LH_LnF(); };

class VorlKnobCompressRatio_S_LnF : public ImageKnobLnF { public: VorlKnobCompressRatio_S_LnF(); };
class VorlKnobCompressRatio_L_LnF : public ImageKnobLnF { public: VorlKnobCompressRatio_L_LnF(); };
class VorlKnobCompressRatio_SH_LnF : public ImageKnobLnF { public: VorlKnobCompressRatio_SH_LnF(); };
class VorlKnobCompressRatio_LH_LnF : public ImageKnobLnF { public: VorlKnobCompressRatio_LH_LnF(); };

/* Fast attack gets the same four sizes as the other controls, so any page that shows one control's
   skins in a given size can show this one too. */
class VorlKnobFastAttack_S_LnF : public ImageKnobLnF { public: VorlKnobFastAttack_S_LnF(); };
class VorlKnobFastAttack_L_LnF : public ImageKnobLnF { public: VorlKnobFastAttack_L_LnF(); };
class VorlKnobFastAttack_SH_LnF : public ImageKnobLnF { public: VorlKnobFastAttack_SH_LnF(); };
class VorlKnobFastAttack_LH_LnF : public ImageKnobLnF { public: VorlKnobFastAttack_LH_LnF(); };

class VorlKnobLimitLevel_S_LnF : public ImageKnobLnF { public: VorlKnobLimitLevel_S_LnF(); };
class VorlKnobLimitLevel_L_LnF : public ImageKnobLnF { public: VorlKnobLimitLevel_L_LnF(); };
class VorlKnobLimitLevel_SH_LnF : public ImageKnobLnF { public: VorlKnobLimitLevel_SH_LnF(); };
class VorlKnobLimitLevel_LH_LnF : public ImageKnobLnF { public: VorlKnobLimitLevel_LH_LnF(); };

/* Limit recovery closes the list. A ninth control would add four lines here and four constructors
   in the .cpp file. */
class VorlKnobLimitRecovery_S_LnF : public ImageKnobLnF { public: VorlKnobLimitRecovery_S_LnF(); };
class VorlKnobLimitRecovery_L_LnF : public ImageKnobLnF { public: VorlKnobLimitRecovery_L_LnF(); };
class VorlKnobLimitRecovery_SH_LnF : public ImageKnobLnF { public: VorlKnobLimitRecovery_SH_LnF(); };
class VorlKnobLimitRecovery_LH_LnF : public ImageKnobLnF { public: VorlKnobLimitRecovery_LH_LnF(); };
