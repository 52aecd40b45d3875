#pragma once

#include "buttonLookAndFeelSimple.h"

/** The main component's text-button skin; it draws exactly what
    buttonLookAndFeelSimple draws. */
class buttonLookAndFeel : public buttonLookAndFeelSimple
{
public:
    buttonLookAndFeel();
    ~buttonLookAndFeel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (buttonLookAndFeel)
};
