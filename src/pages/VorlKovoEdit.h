#pragma once

#include "KovoRecall.h"
#include "UnitPage.h"

#include <ImageKnobLnF.h>
#include <SwitchButtonLnF.h>
#include <VorlButton.h>
#include <VorlKnob.h>

#include <array>
#include <memory>

class CKovo;

/** The Kovo page: eight knobs (seven stepped selectors and the continuous fast
    attack), five lamps showing the stored switches and the power lamp. Start
    sends the stored switches; pots are walked in panel order. */
class VorlKovoEdit : public UnitPage
{
public:
    /** Lamps in this order; the first five show the switches of the same index of CKovo::getSwitch. */
    enum Lamp { fastAttackLamp, limitLamp, compressLamp, meterInLamp, meterLinkLamp, powerLamp, numLamps };

    VorlKovoEdit();
    ~VorlKovoEdit() override;

    void resetPage() override;
    void handleUpdate() override;

    VorlKnob& knob (int index) const    { return *m_Knobs[static_cast<size_t> (index)]; }
    VorlButton& lamp (int index) const  { return *m_Lamps[static_cast<size_t> (index)]; }

protected:
    bool hasStore() const override;
    void layout (bool large) override;
    void showPot (int index, const RecallEngine::PotView& view) override;
    void bindUnit() override;
    bool startUnit() override;
    void sendStopCommands() override;
    void sendStoredSwitches() override;

private:
    void showLamps();

    CKovo* m_Store = nullptr;   // the current entry's stored object; not owned
    CKovo* m_Live = nullptr;    // the current entry's live object; not owned

    std::array<std::unique_ptr<ImageKnobLnF>, KovoRecall::kNumPots> m_SmallKnobSkins, m_LargeKnobSkins;
    std::unique_ptr<VorlButtonSmallLnF> m_SmallLampSkin;
    std::unique_ptr<VorlButtonLargeLnF> m_LargeLampSkin;

    std::array<std::unique_ptr<VorlButton>, numLamps> m_Lamps;
    std::array<std::unique_ptr<VorlKnob>, KovoRecall::kNumPots> m_Knobs;

    JUCE_DECLARE_NON_COPYABLE (VorlKovoEdit)
};
