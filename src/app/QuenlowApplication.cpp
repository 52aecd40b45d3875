#include "QuenlowApplication.h"

#include "Art.h"
#include "Fonts.h"
#include "Quenlow.h"
#include "QuitSignals.h"

// The message loop exists before the application object does: a quit asked for
// from here on, before the window is built, is kept until the loop first dispatches.
QuenlowApplication::QuenlowApplication()
{
    QuitSignals::install ([this] { systemRequestedQuit(); });
}

QuenlowApplication::~QuenlowApplication()
{
    mainWindow.reset();
}

void QuenlowApplication::initialise (const juce::String&)
{
    Fonts::fixDefaultSansSerif();
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void QuenlowApplication::shutdown()
{
    // Exit and the close button run the exit sequence before they quit; a quit
    // the system asked for comes straight here, wherever the program was.
    if (mainWindow != nullptr)
        mainWindow->getMainComponent().runExitSequence();
    mainWindow.reset();
}

// The quit is asked for at once: on Windows the end of a session goes on only
// when the answer to its query says the program is quitting.
void QuenlowApplication::systemRequestedQuit()
{
    quit();
}

//==============================================================================
QuenlowApplication::MainWindow::MainWindow (const juce::String& title)
    : juce::DocumentWindow (title,
                            juce::Desktop::getInstance().getDefaultLookAndFeel()
                                .findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    setContentOwned (new Quenlow (&closeFlag), true);
    setResizable (false, false);

    const auto icon = Art::applicationIcon();
    if (icon.isValid())
        setIcon (Art::image (icon));

    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

QuenlowApplication::MainWindow::~MainWindow()
{
    clearContentComponent();
}

void QuenlowApplication::MainWindow::closeButtonPressed()
{
    closeFlag = true;
}

// Size changes the window's size by its top-left corner; a window left there would
// run off the display or sit off-centre. It starts centred and stays so.
void QuenlowApplication::MainWindow::resized()
{
    juce::DocumentWindow::resized();
    const auto outer = outerBounds();
    if (! placedAt.isEmpty() && ! outer.isEmpty() && outer.getWidth() != placedAt.getWidth())
        centreOnDisplay();
    placedAt = outerBounds();
}

void QuenlowApplication::MainWindow::moved()
{
    juce::DocumentWindow::moved();
    placedAt = outerBounds();
}

// The window manager's frame, once it has told its size.
juce::BorderSize<int> QuenlowApplication::MainWindow::frameSize() const
{
    auto* peer = getPeer();
    const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
    return frame ? *frame : juce::BorderSize<int>();
}

juce::Rectangle<int> QuenlowApplication::MainWindow::outerBounds() const
{
    return getPeer() != nullptr ? frameSize().addedTo (getScreenBounds()) : juce::Rectangle<int>();
}

void QuenlowApplication::MainWindow::centreOnDisplay()
{
    const auto outer = outerBounds();

    // The display the window was on before the change: grown, it may reach mostly into the next.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (placedAt);
    if (display == nullptr)
        return;

    const auto centred = centredWithin (outer, display->userArea);
    if (centred != outer)
        setTopLeftPosition (frameSize().subtractedFrom (centred).getPosition());
}

juce::Rectangle<int> QuenlowApplication::MainWindow::centredWithin (juce::Rectangle<int> window, juce::Rectangle<int> area)
{
    return keptWithin (window.withCentre (area.getCentre()), area);
}

juce::Rectangle<int> QuenlowApplication::MainWindow::keptWithin (juce::Rectangle<int> window, juce::Rectangle<int> area)
{
    const auto x = juce::jmax (area.getX(), juce::jmin (window.getX(), area.getRight() - window.getWidth()));
    const auto y = juce::jmax (area.getY(), juce::jmin (window.getY(), area.getBottom() - window.getHeight()));
    return window.withPosition (x, y);
}

Quenlow& QuenlowApplication::MainWindow::getMainComponent()
{
    return *static_cast<Quenlow*> (getContentComponent());
}
