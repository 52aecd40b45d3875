/*
 * Implements the main window's home screen and ties its parts together. The constructor builds the
 * text buttons, sixteen rack tiles, the side buttons and five unit pages, starts the HID library
 * and arms the timers. One multi-timer drives the scan request, page refresh, deferred warnings,
 * the cut/solo link, the close poll and a hold-off. The scan request posts a "Scan" message, which
 * handleMessage turns into scanForUnits unless a firmware update or identify is running. Clicks
 * are dispatched in buttonClicked, and the small dialogs go through runNameDialog. The layout
 * switches between a regular and a large size.
 */
#include "Quenlow.h"

#include "Art.h"
#include "Fonts.h"
#include "DiscoveryRules.h"
#include "NameDialog.h"
#include "RecallMessage.h"

#include <utility>

// Global count of the scan requests posted by the scan request timer; the self-test treats a scan
// as ended only once this is above zero and the window reports idle.
int scanRequestCount = 0;

namespace
{
    const juce::Colour homeBackground (0xFFF3F3F3);

    /** Where the user manual may lie, in the order they are tried. */
    juce::Array<juce::File> userManualCandidates()
    {
        const juce::String fileName ("Quenlow User Manual.pdf");
       #if JUCE_WINDOWS
        return { juce::File ("C:\\Program Files\\Quenlow").getChildFile (fileName),
                 juce::File ("C:\\Program Files (x86)\\Quenlow").getChildFile (fileName) };
       #else
        // Beside the program, then the documentation folder of the prefix it was
        // installed to (<prefix>/bin -> <prefix>/share/doc/quenlow), then the system's.
        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        // For a program at /usr/local/bin/quenlow, the second candidate is
        // /usr/local/share/doc/quenlow/ followed by the file name.
        return { program.getSiblingFile (fileName),
                 program.getParentDirectory().getSiblingFile ("share/doc/quenlow").getChildFile (fileName),
                 juce::File ("/usr/share/doc/quenlow").getChildFile (fileName) };
       #endif
    }
}

//==============================================================================
juce::PropertiesFile::Options Quenlow::settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Quenlow";
    options.filenameSuffix = ".settings";
    // Settings live in a Quenlow folder under the user's application data folder, one file per
    // user, stored as XML.
    options.folderName = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile ("Quenlow").getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // Changes are written out 3000 ms after they are made rather than on every set, so several
    // settings share one write.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

Quenlow::Quenlow (bool* closeFlag)
    : m_CloseFlag (closeFlag)
{
    // The home screen is cached as an image, so repainting an unchanged area draws from the cache.
    setBufferedToImage (true);

    // The last folder falls back to the user's documents folder when none is stored.
    m_LastFolder = m_Settings.getPath (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName());
    m_PrefScale = m_Settings.getPrefScale (true);

    m_TextButtonSkin = std::make_unique<VorlTextButtonLNF>();
    createTextButtons();

    m_ToolBarSkin = std::make_unique<VorlButtonToolBar>();
    m_RackSkin = std::make_unique<VorlButtonRackPresent>();

    m_Scanning = false;
    // The cut/solo link and the close poll both tick every 100 ms for as long as the window lives.
    startTimer (cutSoloTimer, 100);
    startTimer (closePollTimer, 100);

    m_OpenUnit = -1;
    m_PendingWarning.clear();
    // Warnings queued in m_PendingWarning are shown from this 200 ms timer, and held back while an
    // identify runs.
    startTimer (pendingWarningTimer, 200);

    m_BrandIcon = Art::drawable (Art::logo());          // 200 x 200
    m_BrandLogo = Art::image (Art::homePicture());        // 200 x 48
    // The logo's own pixel size, kept so that paint can scale it.
    m_LogoWidth = m_BrandLogo.getWidth();
    m_LogoHeight = m_BrandLogo.getHeight();

    m_VersionLabel = std::make_unique<juce::Label> ("Version", "v1.16 ");
    m_VersionLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*m_VersionLabel);

    createRackButtons();
    createSideButtons();

    // The unit pages come with their own feature; the Size button keeps its place among them.
    m_TumoPage = std::make_unique<VorlTumoEdit>();
    addAndMakeVisible (*m_TumoPage);
    m_TumoPage->setName ("EditTumo");
    m_TumoPage->m_Owner = this;
    registerUnitSelector (m_TumoPage->unitCombo());
    m_SizeButton = makeSideButton ("Size", Art::image (Art::icon (Art::Icon::ViewRegular)));
    m_DrelPage = std::make_unique<VorlDrelEdit>();
    addAndMakeVisible (*m_DrelPage);
    m_DrelPage->setName ("EditDrel");
    m_DrelPage->m_Owner = this;
    registerUnitSelector (m_DrelPage->unitCombo());
    m_KovoPage = std::make_unique<VorlKovoEdit>();
    addAndMakeVisible (*m_KovoPage);
    m_KovoPage->setName ("EditKovo");
    m_KovoPage->m_Owner = this;
    registerUnitSelector (m_KovoPage->unitCombo());
    m_PelmPage = std::make_unique<VorlPelmEdit>();
    addAndMakeVisible (*m_PelmPage);
    m_PelmPage->setName ("EditPelm");
    m_PelmPage->m_Owner = this;
    registerUnitSelector (m_PelmPage->unitCombo());

    m_FaskPage = std::make_unique<VorlFaskEdit>();
    addAndMakeVisible (*m_FaskPage);
    m_FaskPage->setName ("EditFask");
    m_FaskPage->m_Owner = this;
    registerUnitSelector (m_FaskPage->unitCombo());
    // All pages start hidden, so the home screen shows first.
    hidePages();
    // The Fask page's fader law starts from the stored preference; the destructor stores the
    // page's state back.
    m_FaskPage->setV2Fader (m_PrefScale);

    m_RescanButton->state = 3;   // a scan is pending

    setSize (regularWidth, regularHeight);
    startHidLibrary();

    m_LargeView = false;
    m_PageShown = false;
    m_CurrentUnit = 0;
    layoutRegular();

    // The first scan is posted from the timer 300 ms later, not run inside the constructor.
    startTimer (scanRequestTimer, 300);
    m_State = std::make_unique<int> (stateHome);
}

Quenlow::~Quenlow()
{
    // Stores the fader law the Fask page shows at exit, or the loaded preference when the page is
    // gone.
    m_Settings.setPrefScale (m_FaskPage != nullptr ? m_FaskPage->getV2Fader() : m_PrefScale);
    juce::PopupMenu::dismissAllActiveMenus();   // before the skin it is drawn with goes

    deleteReadersWithoutCommand();
    stopHidLibrary();

    // The store list owns the stored objects; the dialog content goes before it.
    m_MappingContent.reset();
    m_Stores.clear();

    m_Units.clear();
    m_ScanList.clear();

    m_ScanInfoButton.reset();
    m_ManualButton.reset();
    m_FirmwareButton.reset();
    m_VersionLabel.reset();
    for (auto& b : m_RackButtons)
        b.reset();
    m_ExitButton.reset();
    m_LoadButton.reset();
    m_SaveButton.reset();
    m_RescanButton.reset();
    m_SizeButton.reset();
}

void Quenlow::createTextButtons()
{
    // Each pair is a button's component name and its caption, which is passed through TRANS.
    const std::pair<const char*, const char*> buttons[] = {
        { "Show USB Scan Info", "Show USB Scan Info" },
        { "User Manual", "User Manual" },
        { "FirmwareUpdate", "Firmware Update" },
    };
    std::unique_ptr<VorlTextButton>* members[] = { &m_ScanInfoButton, &m_ManualButton, &m_FirmwareButton };

    // 3 is the length of both arrays; the button built from buttons[i] is moved into the member
    // that members[i] points at.
    for (size_t i = 0; i < 3; ++i)
    {
        auto button = std::make_unique<VorlTextButton> (buttons[i].first);
        addAndMakeVisible (*button);
        button->setLookAndFeel (m_TextButtonSkin.get());
        button->setButtonText (TRANS (buttons[i].second));
        button->addListener (this);
        *members[i] = std::move (button);
    }
}

void Quenlow::createRackButtons()
{
    const auto emptyRack = Art::image (Art::emptyRack());
    // Sixteen tiles in a 4 x 4 grid, all created hidden; showHomeControls later shows only those
    // that carry model text.
    for (int i = 0; i < 16; ++i)
    {
        auto button = std::make_unique<VorlButtonWithRack> ("Rack", emptyRack);
        addChildComponent (*button);
        button->setLookAndFeel (m_RackSkin.get());
        button->addListener (this);
        // Column i % 4, row i / 4: tile 5 sits at x = 242 + 190 = 432, y = 150 + 30 = 180, and the
        // 234 x 140 tiles leave 8-pixel and 10-pixel gaps.
        button->setBounds (242 * (i % 4) + 190, 150 * (i / 4) + 30, 234, 140);
        button->setVisible (false);
        m_RackButtons[(size_t) i] = std::move (button);
    }
}

std::unique_ptr<VorlButtonWithImage> Quenlow::makeSideButton (const juce::String& name, juce::Image icon)
{
    auto button = std::make_unique<VorlButtonWithImage> (name, std::move (icon));
    addAndMakeVisible (*button);
    button->setLookAndFeel (m_ToolBarSkin.get());
    button->addListener (this);
    return button;
}

void Quenlow::createSideButtons()
{
    m_ExitButton = makeSideButton ("Exit", Art::image (Art::icon (Art::Icon::Exit)));
    m_LoadButton = makeSideButton ("Load", Art::image (Art::icon (Art::Icon::Load)));
    m_SaveButton = makeSideButton ("Save", Art::image (Art::icon (Art::Icon::Save)));
    m_RescanButton = makeSideButton ("Rescan", Art::image (Art::icon (Art::Icon::Rescan)));
}

//==============================================================================
void Quenlow::timerCallback (int timerId)
{
    switch (timerId)
    {
        case scanRequestTimer:
            // While a scan runs, the request stays armed and is tried again each period; once the
            // message is posted, the timer stops and the count goes up.
            if (! m_Scanning)
            {
                postMessage (new RecallMessage ("Scan"));
                stopTimer (scanRequestTimer);
                ++scanRequestCount;
            }
            break;

        case pageRefreshTimer:
            refreshOpenPage();
            break;

        case pendingWarningTimer:
            // The warning is cleared only after it has been shown, so one raised during an
            // identify appears once the identify is over.
            if (m_PendingWarning.isNotEmpty() && ! m_Identifying)
            {
                showWarning (m_PendingWarning);
                m_PendingWarning.clear();
            }
            break;

        case cutSoloTimer:
            // The identifying unit hears the identify's commands only.
            if (! m_Identifying)
                linkCutSolo();
            break;

        case closePollTimer:
            // A firmware update or an identify is not broken off: the close waits for its end.
            if (m_CloseFlag != nullptr && *m_CloseFlag && ! m_UpdatingFirmware && ! m_Identifying)
            {
                *m_CloseFlag = false;
                exitApplication();
            }
            break;

        case holdOffTimer:
            // A one-shot: it stops at its first tick.
            stopTimer (holdOffTimer);
            break;

        default:
            break;
    }
}

void Quenlow::handleMessage (const juce::Message& message)
{
    auto* recall = dynamic_cast<const RecallMessage*> (&message);
    // Only the "Scan" RecallMessage acts here; any other message, and a scan asked for during a
    // firmware update, is dropped.
    if (recall == nullptr || recall->text != "Scan" || m_UpdatingFirmware)
        return;
    // A scan deletes the readers; one asked for before an identify began waits for its end.
    if (m_Identifying)
        startTimer (scanRequestTimer, 300);
    else
        scanForUnits();
}

void Quenlow::exitApplication()
{
    // Timers and readers are stopped before the framework is asked to quit; m_QuitRequested is set
    // just before that request.
    runExitSequence();

    m_QuitRequested = true;
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

void Quenlow::runExitSequence()
{
    // std::exchange sets the flag and returns its old value, so any second call does nothing.
    if (std::exchange (m_ExitSequenceRun, true))
        return;

    // pendingWarningTimer and closePollTimer are left running.
    for (auto id : { pageRefreshTimer, scanRequestTimer, cutSoloTimer, holdOffTimer })
        stopTimer (id);

    stopAndDeleteReaders();
    hidePages();
}

bool Quenlow::quitAsked()
{
    // Reads the message manager without creating one; with none, it reports that no quit has been
    // asked.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->hasStopMessageBeenSent();
}

void Quenlow::faderLawChosen (bool useV2Fader)
{
    // Stores the choice at once; the destructor stores the Fask page's state again at exit.
    m_Settings.setPrefScale (useV2Fader);
}

//==============================================================================
void Quenlow::paint (juce::Graphics& g)
{
    g.fillAll (homeBackground);
    if (m_PageShown)
        return;

    const int w = getWidth(), h = getHeight();
    if (m_BrandLogo.isValid())
    {
        // Scale divisor: at 1400 pixels wide or less the logo is drawn at two thirds size, so 200
        // x 48 becomes 133 x 32.
        const double s = w <= 1400 ? 1.5 : 1.0;
        g.setOpacity (1.0f);
        // The logo's top-left corner is at (w - w / 9, h - h / 17); for a 1000 x 600 window that
        // is (889, 565).
        g.drawImage (m_BrandLogo, w - w / 9, h - h / 17, (int) (m_LogoWidth / s), (int) (m_LogoHeight / s),
                     0, 0, m_LogoWidth, m_LogoHeight);
    }
    // The icon fits a square w / 20 wide, placed w / 50 from the left and h / 7 up from the
    // bottom.
    if (m_BrandIcon != nullptr)
        m_BrandIcon->drawWithin (g, juce::Rectangle<int> (w / 50, h - h / 7, w / 20, w / 20).toFloat(),
                                 juce::RectanglePlacement::centred, 1.0f);
}

void Quenlow::resized()
{
    // At exactly the regular size the regular layout returns; beyond the large size in either
    // dimension the large layout is chosen; any size in between keeps the current layout.
    if (getWidth() == regularWidth && getHeight() == regularHeight)
    {
        m_SizeButton->setButtonText ("Size");
        m_LargeView = false;
        setPagesViewSize (regularViewCode);
        layoutRegular();
    }
    else if (getWidth() > largeWidth || getHeight() > largeHeight)
    {
        // Clearing m_LargeView makes toggleViewSize take its enlarge branch, which sets the window
        // to exactly the large size.
        m_LargeView = false;
        toggleViewSize();
        setPagesViewSize (largeViewCode);
    }
}

void Quenlow::placeSideButtons (int size, float textHeight)
{
    VorlButtonWithImage* column[] = { m_RescanButton.get(), m_LoadButton.get(), m_SaveButton.get(),
                                      m_SizeButton.get(), m_ExitButton.get() };
    for (int k = 0; k < 5; ++k)
    {
        // Each button is 6/5 of size wide: with size 100, five 120 x 100 buttons are stacked from
        // y = 0 to y = 500.
        column[k]->setBounds (0, size * k, (size * 6) / 5, size);
        column[k]->fontHeight = textHeight;
    }
}

void Quenlow::layoutRegular()
{
    if (m_SizeButton == nullptr)
        return;   // the first resize comes before every control exists

    for (int i = 0; i < 16; ++i)
    {
        auto& b = *m_RackButtons[(size_t) i];
        // The same grid as createRackButtons, applied again after a large layout.
        b.setBounds (242 * (i % 4) + 190, 150 * (i / 4) + 30, 234, 140);
        b.fontHeight = 20.0f;
    }
    placeSideButtons (100, 18.0f);

    m_ScanInfoButton->setBounds (200, 623, 120, 30);
    m_FirmwareButton->setBounds (350, 623, 120, 30);
    m_ManualButton->setBounds (500, 623, 120, 30);
    for (auto* b : { m_ScanInfoButton.get(), m_FirmwareButton.get(), m_ManualButton.get() })
        b->fontHeight = 12.0f;

    m_VersionLabel->setBounds (7, 636, 100, 24);
    m_VersionLabel->setFont (Fonts::sansSerif (12.0f).withTypefaceStyle ("Regular"));
    m_VersionLabel->setColour (juce::Label::textColourId, juce::Colour (0xFF2F4F4F));

    m_SizeButton->setImage (Art::image (Art::icon (Art::Icon::ViewRegular)));
    m_SizeButton->repaint();
}

void Quenlow::layoutLarge()
{
    for (int i = 0; i < 16; ++i)
    {
        auto& b = *m_RackButtons[(size_t) i];
        // The large grid is the regular one scaled by 1.5: 242 becomes 363, 190 becomes 285, and
        // 234 x 140 becomes 351 x 210; the side buttons scale the same way, from size 100 to 150.
        b.setBounds (363 * (i % 4) + 285, 225 * (i / 4) + 45, 351, 210);
        b.fontHeight = 30.0f;
    }
    placeSideButtons (150, 27.0f);

    m_ScanInfoButton->setBounds (300, 934, 175, 45);
    m_FirmwareButton->setBounds (510, 934, 175, 45);
    m_ManualButton->setBounds (720, 934, 175, 45);
    for (auto* b : { m_ScanInfoButton.get(), m_FirmwareButton.get(), m_ManualButton.get() })
        b->fontHeight = 18.0f;

    // The version label keeps the text colour set by the regular layout, because only
    // layoutRegular sets it.
    m_VersionLabel->setBounds (7, 954, 150, 36);
    m_VersionLabel->setFont (Fonts::sansSerif (15.0f).withTypefaceStyle ("Regular"));

    m_SizeButton->setImage (Art::image (Art::icon (Art::Icon::ViewLarge)));
    m_SizeButton->repaint();
}

void Quenlow::toggleViewSize()
{
    if (! m_LargeView)
    {
        m_LargeView = true;
        // setSize calls resized, and at exactly the large size neither branch there applies, so
        // the layout is done only here.
        setSize (largeWidth, largeHeight);
        m_SizeButton->setButtonText ("Size");
        setPagesViewSize (largeViewCode);
        layoutLarge();
    }
    else
    {
        m_SizeButton->setButtonText ("Size");
        // At the regular size resized already runs layoutRegular once; the call below repeats it.
        setSize (regularWidth, regularHeight);
        setPagesViewSize (regularViewCode);
        m_LargeView = false;
        layoutRegular();
    }
}

std::array<juce::Component*, 6> Quenlow::pageCoveredControls() const
{
    return { m_ScanInfoButton.get(), m_ManualButton.get(), m_FirmwareButton.get(),
             m_SizeButton.get(), m_RescanButton.get(), m_ExitButton.get() };
}

void Quenlow::hideHomeControls()
{
    m_PageShown = true;
    for (auto* c : pageCoveredControls())
        c->setVisible (false);
    for (auto& b : m_RackButtons)
        b->setVisible (false);
}

void Quenlow::showHomeControls()
{
    m_PageShown = false;
    for (auto* c : pageCoveredControls())
        c->setVisible (true);
    // Only tiles that carry model text come back, so empty slots stay hidden.
    for (auto& b : m_RackButtons)
        b->setVisible (b->getModelText().isNotEmpty());
}

void Quenlow::goHome()
{
    hidePages();
    showHomeControls();
    *m_State = stateHome;
    // The page refresh stops once no page is open.
    stopTimer (pageRefreshTimer);
}

//==============================================================================
void Quenlow::buttonClicked (juce::Button* button)
{
    if (button == m_ScanInfoButton.get())
    {
        showScanInfo ("USB HID Scan Info", m_ScanInfo);
    }
    else if (button == m_ManualButton.get())
    {
        openUserManual();
    }
    else if (button == m_SaveButton.get())
    {
        bool refused = false;
        // refused starts true and is cleared only when some unit is not excluded; only then is a
        // save file chosen.
        refuseWithoutIncludedUnits (refused);
        if (! refused && chooseSaveFile())
            saveRecallFile();
    }
    else if (button == m_LoadButton.get())
    {
        bool refused = false;
        refuseWithoutIncludedUnits (refused);
        // The store mapping is shown only after a file has been read in.
        if (! refused && loadRecallFile())
            showStoreMappingAndSelect();
    }
    else if (button == m_ExitButton.get())
    {
        exitApplication();
    }
    else if (button == m_RescanButton.get())
    {
        rescan();
    }
    else if (button == m_FirmwareButton.get())
    {
        // Both timers stop before the update, so no scan starts and no page refreshes during it;
        // afterwards the state is set back to home.
        stopTimer (scanRequestTimer);
        stopTimer (pageRefreshTimer);
        updateFirmware();
        *m_State = stateHome;
    }
    else if (button == m_SizeButton.get())
    {
        toggleViewSize();
    }
    else
    {
        // Any other button is looked up among the 16 tiles, and m_ClickedRack records which one
        // was hit.
        for (int i = 0; i < 16; ++i)
        {
            auto* rack = m_RackButtons[(size_t) i].get();
            if (button != rack)
                continue;
            m_ClickedRack = i;
            // A tile that asked for a popup (popupRequested non-zero) gets the rack menu; a plain
            // click toggles whether its units are excluded from recall.
            if (rack->popupRequested != 0)
                showRackMenu (rack);
            else
                toggleRackExcluded (i, true);
            break;
        }
    }
}

void Quenlow::refuseWithoutIncludedUnits (bool& refused)
{
    // Refused unless some unit is included: with no units, or with all of them excluded, a warning
    // is shown and refused stays true.
    refused = true;
    if (m_Units.empty())
    {
        showMessageDialog ("Warning", DiscoveryRules::noRacksFound, {});
        return;
    }
    for (const auto& entry : m_Units)
        if (! entry.excluded)
        {
            refused = false;
            return;
        }
    showMessageDialog ("Warning", "All Racks Excluded From Recall", {});
}

void Quenlow::rescan()
{
    m_RescanButton->state = 3;
    m_RescanButton->repaint();
    // While a scan runs, the button shows pending and nothing else happens.
    if (m_Scanning)
        return;

    stopAndDeleteReaders();

    for (size_t i = 0; i < m_Units.size() && i < m_RackButtons.size(); ++i)
    {
        auto& rack = *m_RackButtons[i];
        rack.setVisible (false);
        m_Units[i].excluded = false;
        rack.setToggleState (false, juce::dontSendNotification);
        rack.repaint();
    }
    m_Units.clear();
    // The scan itself comes from the timer 300 ms later, through the same message path as the
    // first scan.
    startTimer (scanRequestTimer, 300);
}

void Quenlow::openUserManual()
{
    for (const auto& file : userManualCandidates())
    {
        if (file.existsAsFile())
        {
            // The first candidate that exists is opened with the system's default handler for its
            // file type.
            file.startAsProcess();
            return;
        }
    }
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, "Warning",
                                       "User Manual Document does not exist!", "OK");
}

bool Quenlow::toggleRackExcluded (int rackIndex, bool toggle)
{
    bool found = false;
    // Walks every unit on that tile and leaves m_CurrentUnit at the last one matched; units whose
    // device is no longer present are skipped and do not count as found. With toggle set, each
    // present unit's excluded flag flips and the tile shows it.
    for (size_t i = 0; i < m_Units.size(); ++i)
    {
        auto& entry = m_Units[i];
        if (entry.rackIndex != rackIndex)
            continue;
        m_CurrentUnit = (int) i;
        if (! isDevicePresent (entry.path))
            continue;
        if (toggle && rackIndex >= 0 && rackIndex < 16)
        {
            auto& rack = *m_RackButtons[(size_t) rackIndex];
            entry.excluded = ! entry.excluded;
            rack.setToggleState (entry.excluded, juce::dontSendNotification);
            // Reads the flag back from the tile, so the unit and its tile agree.
            entry.excluded = rack.getToggleState();
            rack.repaint();
        }
        found = true;
    }
    return found;
}

//==============================================================================
int Quenlow::runNameDialog (const juce::String& title, juce::String& text, const juce::String& text2,
                            int mode, int modelCode)
{
    // No dialog opens once a quit has been asked; the result is 0, the closed result, and text is
    // left unchanged.
    if (quitAsked())
        return 0;

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colours::lightgrey;
    auto* dialog = new NameDialog (text, text2, mode, modelCode);
    // Kept as a shared pointer so it can still be read after the window has deleted the dialog.
    const auto entry = dialog->entry();
    options.content.setOwned (dialog);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    options.componentToCentreAround = juce::TopLevelWindow::getActiveTopLevelWindow();
    // Blocks until OK (1), Cancel (-1) or close (0). text then takes the entry, which in every
    // mode but rename is the hidden editor's empty text.
    const int result = options.runModal();
    text = *entry;
    return result;
}

int Quenlow::showMessageDialog (juce::String title, juce::String text, juce::String text2)
{
    return runNameDialog (title, text, text2, NameDialog::message, -1);
}

void Quenlow::showWarning (juce::String text)
{
    // Clears any queued warning, so the timer does not show it again.
    m_PendingWarning.clear();
    showMessageDialog ("Warning", text, {});
}

bool Quenlow::askYesNo (juce::String title, juce::String text, juce::String text2)
{
    // True only for OK (1); Cancel (-1) and closing (0) both count as no.
    return runNameDialog (title, text, text2, NameDialog::question, -1) > 0;
}

bool Quenlow::askYesNoWithImage (juce::String title, juce::String text, juce::String text2, int modelCode)
{
    return runNameDialog (title, text, text2, NameDialog::pictureQuestion, modelCode) > 0;
}

void Quenlow::showScanInfo (juce::String title, juce::String text)
{
    runNameDialog (title, text, {}, NameDialog::information, -1);
}

void Quenlow::runUnitDialog (const juce::String& title, juce::Component* content)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colour (0xFFF3F3F3);
    options.content.setOwned (content);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    options.componentToCentreAround = juce::TopLevelWindow::getActiveTopLevelWindow();
    // Unlike runNameDialog, this opens even after a quit has been asked, and its result is
    // ignored.
    options.runModal();
}

//==============================================================================
bool Quenlow::hasSameNameTwin (const UnitEntry& row) const { return DiscoveryRules::hasSameNameTwin (row, m_Units); }
// Like hasSameNameTwin, these pass the row together with the whole current unit list to
// DiscoveryRules.
bool Quenlow::hasUnnamedTwin (const UnitEntry& row) const  { return DiscoveryRules::hasUnnamedTwin (row, m_Units); }
bool Quenlow::hasSameRoleTwin (const UnitEntry& row) const { return DiscoveryRules::hasSameRoleTwin (row, m_Units); }

//==============================================================================
