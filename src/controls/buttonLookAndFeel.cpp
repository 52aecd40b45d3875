/*
 * Adds nothing to buttonLookAndFeelSimple; its constructor and destructor are defaulted.
 */
#include "buttonLookAndFeel.h"

buttonLookAndFeel::buttonLookAndFeel() = default;
buttonLookAndFeel::~buttonLookAndFeel() = default;
