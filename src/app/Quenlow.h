#pragma once

#include "CutSoloLink.h"
#include "FileChoosers.h"
#include "FirmwareUpload.h"
#include "HexFile.h"
#include "HidDeviceInfo.h"
#include "MappingEntry.h"
#include "PacketReader.h"
#include "SettingsFile.h"
#include "VorlButtonRackPresent.h"
#include "VorlButtonToolBar.h"
#include "VorlButtonWithImage.h"
#include "VorlButtonWithRack.h"
#include "VorlTextButton.h"
#include "VorlTextButtonLNF.h"
#include "StoreList.h"
#include "StorePairing.h"
#include "UnitEntry.h"
#include "UnitsAndSnapshots.h"
#include "VorlDrelEdit.h"
#include "VorlFaskEdit.h"
#include "VorlKovoEdit.h"
#include "VorlPelmEdit.h"
#include "VorlProgressBar.h"
#include "VorlTumoEdit.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

/** Number of scan requests timer 10401 has posted since the program started. */
extern int scanRequestCount;

/** The main window's content and the hub of the program: home page, unit
    table, readers, timers, recall state and settings. Message thread only. */
class Quenlow : public juce::Component,
                public juce::MultiTimer,
                public juce::MessageListener,
                public juce::Button::Listener,
                public PageHost
{
public:
    enum TimerId
    {
        scanRequestTimer = 10401,
        pageRefreshTimer = 10402,
        pendingWarningTimer = 10403,
        cutSoloTimer = 10404,
        closePollTimer = 10405,
        holdOffTimer = 10406
    };

    enum RecallState { stateRackMenu = 1, stateHome = 2, stateSelecting = 3, stateRecall = 4, stateStopped = 5 };

    static constexpr int largeViewCode = 1001, regularViewCode = 2002;
    static constexpr int regularWidth = 1334, regularHeight = 666;
    static constexpr int largeWidth = 2001, largeHeight = 999;

    explicit Quenlow (bool* closeFlag);
    ~Quenlow() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void handleMessage (const juce::Message&) override;
    void buttonClicked (juce::Button*) override;

    void exitApplication() override;
    /** What Exit does before it quits: the timers stopped, each unit told to stop
        through its reader, the readers deleted and the pages hidden. Runs once; a
        quit the system asked for (a signal, the end of a session) reaches it at
        shutdown instead. */
    void runExitSequence();
    /** A quit has been asked for: no dialog can be answered any more, and a
        firmware update stops at its next step. */
    static bool quitAsked();
    void faderLawChosen (bool useV2Fader) override;
    void toggleViewSize() override;
    void goHome() override;
    void hideHomeControls();
    void showHomeControls();
    void layoutRegular();
    void layoutLarge();

    bool toggleRackExcluded (int rackIndex, bool toggle);

    // Modal dialogs; each blocks until its window is closed. No question or
    // message is shown once a quit has been asked for: it would close at once,
    // unanswered (a question then counts as No).
    int showMessageDialog (juce::String title, juce::String text, juce::String text2) override;
    void showWarning (juce::String text);
    bool askYesNo (juce::String title, juce::String text, juce::String text2) override;
    bool askYesNoWithImage (juce::String title, juce::String text, juce::String text2, int modelCode);
    void showScanInfo (juce::String title, juce::String text);

    /** Runs a NameDialog in a modal dialog window and returns its result;
        text receives the dialog's name entry. */
    static int runNameDialog (const juce::String& title, juce::String& text, const juce::String& text2,
                              int mode, int modelCode);

    /** Runs a unit dialog ("Audio Router", "Direct Output Controls") in a modal,
        fixed-size window that owns the content; returns when it has closed. */
    static void runUnitDialog (const juce::String& title, juce::Component* content);

    // Unit discovery
    void scanForUnits();
    /** No scan is running and none is waiting to start. */
    bool scanIdle() const { return ! m_Scanning && ! isTimerRunning (scanRequestTimer); }
    bool hasSameNameTwin (const UnitEntry& row) const;
    bool hasUnnamedTwin (const UnitEntry& row) const;
    bool hasSameRoleTwin (const UnitEntry& row) const;
    void appendToUnitTable (int i, int& count, std::array<bool, 16>& taken);

    /** Makes and starts the current-unit reader of a Kovo, Pelm or Drel row,
        after deleting the one there before. */
    void createUnitReader (int row);

    /** Makes and starts the persistent reader of a Tumo or Fask row in its role's
        place, after deleting the one there before. */
    void startPersistentReader (int row);

    // Work of later features, reached from the home page's buttons.
    bool chooseSaveFile();
    void saveRecallFile();
    bool loadRecallFile();
    void showStoreMappingAndSelect();

    // Recall stores: the parts of saving, loading and pairing behind the above.
    /** The file chosen in the Load dialog; File() when it was cancelled. */
    juce::File chooseLoadFile();
    bool mapStoresToUnits();
    bool assignStoreToUnit (int unitIndex, int storeIndex, int& firstSelectionId);
    std::vector<PairingUnit> pairingUnits() const;
    PacketReader* readerForSave (int row);
    void setWindowTitle (const juce::String& title);
    void rememberFolder (const juce::File& file);
    /** Where the store dialogs open: the remembered folder while it exists. */
    juce::File fileDialogFolder() const;

    // The pages' unit selectors hold the same items and selection; the pages
    // register theirs, and the items are kept here for selectors made later.
    void registerUnitSelector (juce::ComboBox& selector);
    void clearUnitSelectors();
    void addUnitSelectorItem (const juce::String& label, int id);
    void selectInUnitSelectors (int id);
    int selectedUnitId() const { return m_SelectedUnitId; }
    // The rack pop-up menu and its unit actions.
    void showRackMenu (VorlButtonWithRack* button);
    void identifyUnit();
    void showRenameDialog();
    /** Sends the name (cut to eight characters) to the current unit and, once
        it has gone out, keeps it; false when it could not be sent. */
    bool renameUnit (juce::String name);
    void showUnitFirmware();
    /** The Pelm "Audio Router" dialog for the current unit, on a reader of its own. */
    void showAudioRouter();
    /** The modal "Direct Output Controls" window for the current (Fask) unit. */
    void showDirectOutputs();

    // Firmware update, the home page's "Firmware Update" button.
    void updateFirmware();
    /** Enumerates afresh into m_devices; count receives the number of unit
        devices and productId the product id of each in turn. The position of the
        last one in m_devices, or -1 when there is none. */
    int countFirmwareTargets (int& count, uint16_t& productId);
    enum class FirmwareOpen { opened, noUnit, notInFirmwareMode };
    /** Opens the active-unit slot on the one connected unit (only one waiting for
        firmware when firmwareModeOnly), enumerating afresh before each of up to
        99 tries 100 ms apart. Shows no message. */
    FirmwareOpen openFirmwareDevice (bool firmwareModeOnly);
    /** Packet I/O on the active-unit slot; m_lastHidError keeps the last result. */
    bool sendDfuPacket (const uint8_t* packet);
    int readDfuPacket (uint8_t* buffer, const std::function<bool()>& stop = {});
    /** Waits on the millisecond counter; dispatches no messages. */
    static void waitMilliseconds (int milliseconds);
    /** Runs a progress window modally until its thread ends; returns how it ended. */
    FirmwareUpload::Result runProgressWindow (const juce::String& title, bool waitOnly);
    void setPagesViewSize (int sizeCode);

    // Unit selection and page switching
    void selectUnit (int itemId) override;
    /** Opens the page of a Kovo, Pelm or Drel unit on a new reader of its own. */
    void openReaderPage (UnitPage& page, bool hidesHome, bool requestsStreamMode);
    void openTumoPage (bool primary);
    void openFaskPage (bool primary);
    void applySizeToPages();
    void markUnitReset (int itemIndex) override;

    // What the pages use (PageHost)
    int getRecallState() const override;
    void setRecallState (int state) override;
    Outboard* currentStore() override;
    Outboard* currentLive() override;
    PacketReader* unitReader() override;
    PacketReader* pairReader() override;
    void deleteUnitReader() override;
    void deletePairReader() override;
    bool hasTumoReader (bool primary) const override;
    void startPageRefresh() override;
    void stopPageRefresh() override;
    void hidePages();
    void refreshOpenPage();
    void linkCutSolo();

    /** The folder of the settings file and the settings it holds. */
    static juce::PropertiesFile::Options settingsOptions();

    //==============================================================================
    SettingsFile m_Settings { settingsOptions().getDefaultFile() };
    juce::String m_LastFolder;
    bool m_PrefScale = true;   // the Fask page's V2-fader choice at start-up; the page keeps it from then on

    juce::String m_SaveFile, m_LoadFile, m_FileName;
    std::unique_ptr<FileChoosers> m_FileChoosers = std::make_unique<NativeFileChoosers>();   // tests replace it
    StoreList m_StoreList;                     // owns every stored object ever loaded
    std::vector<Outboard*> m_Stores;           // the stored objects of the latest load
    std::vector<MappingEntry> m_UnitMap, m_StoreMap;
    std::unique_ptr<UnitsAndSnapshots> m_MappingContent;
    std::vector<juce::ComboBox*> m_UnitSelectors;
    std::vector<std::pair<int, juce::String>> m_UnitSelectorItems;
    int m_SelectedUnitId = 0;

    // Skins outlive the buttons that use them, so they are declared first.
    std::unique_ptr<VorlTextButtonLNF> m_TextButtonSkin;
    std::unique_ptr<VorlButtonToolBar> m_ToolBarSkin;
    std::unique_ptr<VorlButtonRackPresent> m_RackSkin;

    std::unique_ptr<juce::Drawable> m_BrandIcon;
    juce::Image m_BrandLogo;
    int m_LogoWidth = 0, m_LogoHeight = 0;

    std::unique_ptr<VorlTextButton> m_ScanInfoButton, m_ManualButton, m_FirmwareButton;
    std::unique_ptr<juce::Label> m_VersionLabel;
    std::array<std::unique_ptr<VorlButtonWithRack>, 16> m_RackButtons;
    std::unique_ptr<VorlButtonWithImage> m_ExitButton, m_LoadButton, m_SaveButton, m_RescanButton, m_SizeButton;

    std::unique_ptr<int> m_State;

    std::unique_ptr<juce::LookAndFeel_V4> m_MenuSkin;   // the rack menu's, replaced at each opening

    // Unit pages (children; built hidden, each with this as its owner).
    std::unique_ptr<VorlKovoEdit> m_KovoPage;
    std::unique_ptr<VorlTumoEdit> m_TumoPage;
    std::unique_ptr<VorlPelmEdit> m_PelmPage;
    std::unique_ptr<VorlFaskEdit> m_FaskPage;
    std::unique_ptr<VorlDrelEdit> m_DrelPage;

    std::unique_ptr<PacketReader> m_Reader;   // current unit's reader, or a temporary one
    std::unique_ptr<PacketReader> m_TumoReader, m_TumoReaderS, m_FaskReader, m_FaskReaderS;

    std::vector<UnitEntry> m_Units;
    std::vector<UnitEntry> m_ScanList;
    juce::Array<hid::DeviceInfo> m_devices;   // the last enumeration

    juce::String m_ScanInfo;
    juce::String m_PendingWarning;

    /** What the cut/solo link keeps of one role's pair, for as long as the
        main component lives: Rescans and new readers leave it as it is. */
    struct CutSoloPair
    {
        CutSoloLink::Values linked = CutSoloLink::unknown;
        int tumoFrames = 0, faskFrames = 0, loneFaskFrames = 0;   // frame counts last seen

        /** A set-switches command on its way to one unit of the pair: until
            frames newer than it come back, that unit's data is older than
            the linked state and must not win. */
        struct Echo
        {
            int command = 0;      // the command's ordinal on its reader; 0 for none
            int frameMark = -1;   // the reader's frame count once it went out
            int ticks = 0;
        };
        Echo tumoEcho, faskEcho;
    };
    std::array<CutSoloPair, 2> m_CutSoloPairs;   // primary, secondary

    int m_CurrentUnit = 0;
    int m_OpenUnit = -1;
    int m_CurrentModel = 0;
    int m_ClickedRack = -1;

    bool m_LargeView = false;
    bool m_Scanning = false;
    bool m_PageShown = false;
    bool* m_CloseFlag = nullptr;
    bool m_QuitRequested = false;   // exitApplication has asked the application to quit
    bool m_ExitSequenceRun = false;

    // Firmware update
    std::unique_ptr<HexFile> m_HexFile;
    std::unique_ptr<VorlProgressBar> m_ProgressBar;
    std::array<uint8_t, HexFile::kPacketLength> m_dfuPacket {};
    bool m_uploadOk = false;
    juce::String m_lastHidError;
    bool m_UpdatingFirmware = false;   // holds back scans and quitting until the update ends
    bool m_Identifying = false;        // the window runs on meanwhile; the identify's reader must stay

    /** The unit pages built so far, in the order Tumo, Pelm, Drel, Fask, Kovo. */
    std::vector<UnitPage*> unitPages() const;
    /** The page of a model code; null for a model without one. */
    UnitPage* pageOfModel (int modelCode) const;

    /** How long the last scan took and how much of it were the handshake's fixed waits. */
    struct ScanTiming { double totalMs = 0, waitedMs = 0; };
    ScanTiming m_LastScanTiming;

private:
    void stopOpenUnit();
    PacketReader* persistentReader (const UnitEntry& entry) const;

    // Rack menu actions
    int unitAtRack (int rackIndex) const;
    /** The reader an action talks through: the persistent one of a Tumo or
        Fask, a new temporary one (m_Reader) for the other models. */
    PacketReader* readerForAction (int unitIndex);
    void storeUnitName (int unitIndex, const juce::String& name);

    // Cut/solo link
    void linkPair (CutSoloPair& pair, PacketReader* tumoReader, PacketReader* faskReader);
    Outboard* unitOfReader (const PacketReader& reader) const;

    /** The home controls a page hides; Load and Save stay. */
    std::array<juce::Component*, 6> pageCoveredControls() const;
    void createTextButtons();
    void createRackButtons();
    void createSideButtons();
    std::unique_ptr<VorlButtonWithImage> makeSideButton (const juce::String& name, juce::Image icon);
    void placeSideButtons (int size, float textHeight);
    void rescan();
    void openUserManual();
    void refuseWithoutIncludedUnits (bool& refused);
    void stopAndDeleteReaders();
    void deleteReadersWithoutCommand();
    bool isDevicePresent (const juce::String& path) const;

    enum class HandshakeOutcome { accepted, passedOver, endScan };
    HandshakeOutcome handshake (const hid::DeviceInfo& device);
    void endScanOnRoleConflict (bool faskConflict);
    void buildUnitTable();
    void labelRacksAndStartReaders();
    void pause (int milliseconds);

    bool findSingleFirmwareTarget (uint16_t& productId);
    bool chooseFirmwareFile (juce::File& file);
    bool readFirmwareFile (const juce::File& file);
    bool putUnitIntoFirmwareMode();
    bool eraseUnitFlash();
    /** Sends erase request number index, built in m_dfuPacket, and reads its answer. */
    bool eraseFlashPart (size_t index);
    void uploadFirmware();
    void showFirmwareOpenFailure (FirmwareOpen outcome);
    void finishFirmwareUpdate();
    void startHidLibrary();
    void stopHidLibrary();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Quenlow)
};
