#include "QuenlowApplication.h"

#include "Art.h"
#include "Fonts.h"
#include "Quenlow.h"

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
    mainWindow.reset();
}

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

Quenlow& QuenlowApplication::MainWindow::getMainComponent()
{
    return *static_cast<Quenlow*> (getContentComponent());
}
