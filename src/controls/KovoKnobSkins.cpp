/*
 * Defines the constructor of each Kovo knob skin. Every constructor only hands the ImageKnobLnF
 * base a KnobFamily and an Art::KnobSize and adds nothing of its own, so that pair alone decides
 * how each skin behaves. The eight families times four sizes give 32 constructors, grouped by
 * family in the order S, L, SH, LH. A new control or size needs a matching class in
 * KovoKnobSkins.h and a line here that names the same family and size.
 */
#include "KovoKnobSkins.h"

// Within a family the four lines make the same family call and differ only in the KnobSize they
// pass.
VorlKnobPotMeter_S_LnF::VorlKnobPotMeter_S_LnF() : ImageKnobLnF (KnobFamily::potMeter(), Art::KnobSize::S) {}
VorlKnobPotMeter_L_LnF::VorlKnobPotMeter_L_LnF() : ImageKnobLnF (KnobFamily::potMeter(), Art::KnobSize::L) {}
VorlKnobPotMeter_SH_LnF::VorlKnobPotMeter_SH_LnF() : ImageKnobLnF (KnobFamily::potMeter(), Art::KnobSize::SH) {}
VorlKnobPotMeter_LH_LnF::VorlKnobPotMeter_LH_LnF() : ImageKnobLnF (KnobFamily::potMeter(), Art::KnobSize::LH) {}

// Compress recovery and limit recovery (from the LimitRecovery group on) each make their own
// family call, although KnobAngles.h notes that the compressRecovery detent table also serves the
// limit-recovery knob.
VorlKnobCompressRecovery_S_LnF::VorlKnobCompressRecovery_S_LnF() : ImageKnobLnF (KnobFamily::compressRecovery(), Art::KnobSize::S) {}
VorlKnobCompressRecovery_L_LnF::VorlKnobCompressRecovery_L_LnF() : ImageKnobLnF (KnobFamily::compressRecovery(), Art::KnobSize::L) {}
VorlKnobCompressRecovery_SH_LnF::VorlKnobCompressRecovery_SH_LnF() : ImageKnobLnF (KnobFamily::compressRecovery(), Art::KnobSize::SH) {}
VorlKnobCompressRecovery_LH_LnF::VorlKnobCompressRecovery_LH_LnF() : ImageKnobLnF (KnobFamily::compressRecovery(), Art::KnobSize::LH) {}

VorlKnobGainMakeup_S_LnF::VorlKnobGainMakeup_S_LnF() : ImageKnobLnF (KnobFamily::gainMakeup(), Art::KnobSize::S) {}
VorlKnobGainMakeup_L_LnF::VorlKnobGainMakeup_L_LnF() : ImageKnobLnF (KnobFamily::gainMakeup(), Art::KnobSize::L) {}
VorlKnobGainMakeup_SH_LnF::VorlKnobGainMakeup_SH_LnF() : ImageKnobLnF (KnobFamily::gainMakeup(), Art::KnobSize::SH) {}
VorlKnobGainMakeup_LH_LnF::VorlKnobGainMakeup_LH_LnF() : ImageKnobLnF (KnobFamily::gainMakeup(), Art::KnobSize::LH) {}

VorlKnobCompressThreshold_S_LnF::VorlKnobCompressThreshold_S_LnF() : ImageKnobLnF (KnobFamily::compressThreshold(), Art::KnobSize::S) {}
VorlKnobCompressThreshold_L_LnF::VorlKnobCompressThreshold_L_LnF() : ImageKnobLnF (KnobFamily::compressThreshold(), Art::KnobSize::L) {}
VorlKnobCompressThreshold_SH_LnF::VorlKnobCompressThreshold_SH_LnF() : ImageKnobLnF (KnobFamily::compressThreshold(), Art::KnobSize::SH) {}
VorlKnobCompressThreshold_LH_LnF::VorlKnobCompressThreshold_LH_LnF() : ImageKnobLnF (KnobFamily::compressThreshold(), Art::KnobSize::LH) {}

VorlKnobCompressRatio_S_LnF::VorlKnobCompressRatio_S_LnF() : ImageKnobLnF (KnobFamily::compressRatio(), Art::KnobSize::S) {}
VorlKnobCompressRatio_L_LnF::VorlKnobCompressRatio_L_LnF() : ImageKnobLnF (KnobFamily::compressRatio(), Art::KnobSize::L) {}
VorlKnobCompressRatio_SH_LnF::VorlKnobCompressRatio_SH_LnF() : ImageKnobLnF (KnobFamily::compressRatio(), Art::KnobSize::SH) {}
VorlKnobCompressRatio_LH_LnF::VorlKnobCompressRatio_LH_LnF() : ImageKnobLnF (KnobFamily::compressRatio(), Art::KnobSize::LH) {}

// Fast attack is the control that KnobAngles gives a formula, fastAttackDegrees with results in
// (0, 360], as well as a detent-free KnobAngle kind. Its skins are still built here exactly like
// the others.
VorlKnobFastAttack_S_LnF::VorlKnobFastAttack_S_LnF() : ImageKnobLnF (KnobFamily::fastAttack(), Art::KnobSize::S) {}
VorlKnobFastAttack_L_LnF::VorlKnobFastAttack_L_LnF() : ImageKnobLnF (KnobFamily::fastAttack(), Art::KnobSize::L) {}
VorlKnobFastAttack_SH_LnF::VorlKnobFastAttack_SH_LnF() : ImageKnobLnF (KnobFamily::fastAttack(), Art::KnobSize::SH) {}
VorlKnobFastAttack_LH_LnF::VorlKnobFastAttack_LH_LnF() : ImageKnobLnF (KnobFamily::fastAttack(), Art::KnobSize::LH) {}

VorlKnobLimitLevel_S_LnF::VorlKnobLimitLevel_S_LnF() : ImageKnobLnF (KnobFamily::limitLevel(), Art::KnobSize::S) {}
VorlKnobLimitLevel_L_LnF::VorlKnobLimitLevel_L_LnF() : ImageKnobLnF (KnobFamily::limitLevel(), Art::KnobSize::L) {}
VorlKnobLimitLevel_SH_LnF::VorlKnobLimitLevel_SH_LnF() : ImageKnobLnF (KnobFamily::limitLevel(), Art::KnobSize::SH) {}
VorlKnobLimitLevel_LH_LnF::VorlKnobLimitLevel_LH_LnF() : ImageKnobLnF (KnobFamily::limitLevel(), Art::KnobSize::LH) {}

// A typo in the family call here would compile and silently give these four skins another
// control's behaviour, because each family call and size is an ordinary argument.
VorlKnobLimitRecovery_S_LnF::VorlKnobLimitRecovery_S_LnF() : ImageKnobLnF (KnobFamily::limitRecovery(), Art::KnobSize::S) {}
VorlKnobLimitRecovery_L_LnF::VorlKnobLimitRecovery_L_LnF() : ImageKnobLnF (KnobFamily::limitRecovery(), Art::KnobSize::L) {}
VorlKnobLimitRecovery_SH_LnF::VorlKnobLimitRecovery_SH_LnF() : ImageKnobLnF (KnobFamily::limitRecovery(), Art::KnobSize::SH) {}
VorlKnobLimitRecovery_LH_LnF::VorlKnobLimitRecovery_LH_LnF() : ImageKnobLnF (KnobFamily::limitRecovery(), Art::KnobSize::LH) {}
