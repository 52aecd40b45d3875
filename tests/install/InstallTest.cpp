// The product as `cmake --install` lays it out: the tree in a staging folder,
// its desktop entry and udev rule, and the staged program on the test display.

#include "SpawnedProcess.h"
#include "TestDisplay.h"
#include "TestWaits.h"
#include "XSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <regex>

#include <unistd.h>

#ifndef QUENLOW_CMAKE_COMMAND
 #error "QUENLOW_CMAKE_COMMAND and QUENLOW_BUILD_DIR name the build to install"
#endif

namespace
{
const juce::String prefix ("usr/local");
const int iconSizes[] = { 16, 22, 24, 32, 48, 64, 128, 256 };

/** Runs a command; its exit code and what it printed. */
struct Run
{
    bool started = false;
    juce::uint32 exitCode = 255;   // also when a signal ended it: the output then says which
    juce::String output;
};

Run run (const juce::StringArray& command, int timeoutMs = 120000)
{
    Run r;
    SpawnedProcess process (command, SpawnedProcess::Output::captured);
    r.started = process.started();
    if (! r.started)
        return r;
    r.output = process.readAllOutput();
    if (process.waitForEnd (timeoutMs) && process.exitCode() >= 0)
        r.exitCode = (juce::uint32) process.exitCode();
    else
        r.output << "\n(" << command[0] << ": " << process.howItEnded() << ")";
    return r;
}

bool isExecutable (const juce::File& file)
{
    return file.existsAsFile() && ::access (file.getFullPathName().toRawUTF8(), X_OK) == 0;
}

bool commandWorks (const juce::StringArray& command)
{
    const auto r = run (command, 20000);
    return r.started && r.exitCode == 0;
}

/** A fresh staging folder holding one `cmake --install`, removed afterwards. */
class Staging
{
public:
    /** DESTDIR staging with the default prefix, or a staging folder given as the prefix. */
    explicit Staging (bool asPrefix = false)
    {
        folder = juce::File::createTempFile ("stage");
        folder.createDirectory();
        juce::StringArray command { QUENLOW_CMAKE_COMMAND, "--install", QUENLOW_BUILD_DIR };
        if (asPrefix)
        {
            command.addArray ({ "--prefix", folder.getFullPathName() });
            root = folder;
        }
        else
        {
            setenv ("DESTDIR", folder.getFullPathName().toRawUTF8(), 1);
            root = folder.getChildFile (prefix);
        }
        installed = run (command);
        unsetenv ("DESTDIR");
    }

    ~Staging() { folder.deleteRecursively(); }

    /** Every file below the installed prefix, as paths relative to it. */
    juce::StringArray files() const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFiles))
            names.add (entry.getFile().getRelativePathFrom (root));
        names.sort (false);
        return names;
    }

    juce::File folder, root;
    Run installed;
};

juce::StringArray expectedFiles()
{
    juce::StringArray names { "bin/Quenlow", "lib/udev/rules.d/70-quenlow.rules",
                              "share/applications/quenlow.desktop",
                              "share/doc/quenlow/LICENSE", "share/doc/quenlow/README.md" };
    for (const int side : iconSizes)
        names.add ("share/icons/hicolor/" + juce::String (side) + "x" + juce::String (side) + "/apps/quenlow.png");
    names.sort (false);
    return names;
}

bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (50);
    }
    return true;
}

int drawnPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getARGB() != 0xFFF3F3F3)
                ++n;
    return n;
}

void savePng (const juce::Image& image, const juce::String& name)
{
    // The PNG writer aborts the whole test on an image of no pixels.
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
    {
        ADD_FAILURE() << "no picture for " << name << ": the grab came back empty";
        return;
    }
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** What a rules file holds, checked line by line the way udev reads it: each
    rule is comma-separated `KEY op "value"` pairs; match keys take == or !=,
    assignment keys =, +=, -= or :=. Returns the first fault, empty when none. */
juce::String udevSyntaxFault (const juce::String& text)
{
    static const std::regex pair (R"re(\s*([A-Z_]+)(\{[^}"]+\})?\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*)re");
    static const juce::StringArray matchKeys { "ACTION", "DEVPATH", "KERNEL", "KERNELS", "NAME", "SUBSYSTEM",
                                               "SUBSYSTEMS", "DRIVER", "DRIVERS", "ATTR", "ATTRS", "ENV", "TAG",
                                               "TAGS", "TEST", "PROGRAM", "RESULT", "SYMLINK", "CONST", "SYSCTL" };
    static const juce::StringArray assignKeys { "NAME", "SYMLINK", "OWNER", "GROUP", "MODE", "SECLABEL", "ATTR",
                                                "SYSCTL", "ENV", "TAG", "RUN", "LABEL", "GOTO", "IMPORT", "OPTIONS" };
    int lineNumber = 0;
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        ++lineNumber;
        const auto rule = line.trim();
        if (rule.isEmpty() || rule.startsWith ("#"))
            continue;
        for (const auto& part : juce::StringArray::fromTokens (rule, ",", "\""))
        {
            std::smatch m;
            const auto s = part.toStdString();
            if (! std::regex_match (s, m, pair))
                return "line " + juce::String (lineNumber) + ": not a KEY op \"value\" pair: " + part;
            const juce::String key (m[1].str()), op (m[3].str());
            const bool isMatch = op == "==" || op == "!=";
            if (! (isMatch ? matchKeys : assignKeys).contains (key))
                return "line " + juce::String (lineNumber) + ": " + key + " does not take " + op;
        }
    }
    return {};
}
}

TEST (Install, StagedTree)
{
    // Both ways of staging give the same tree: the product, its rule, its desktop
    // entry and icons and its documentation; never the emulated build or a test.
    for (const bool asPrefix : { false, true })
    {
        SCOPED_TRACE (asPrefix ? "--prefix" : "DESTDIR");
        Staging stage (asPrefix);
        ASSERT_TRUE (stage.installed.started);
        ASSERT_EQ (stage.installed.exitCode, 0u) << stage.installed.output;
        EXPECT_EQ (stage.files(), expectedFiles());
        EXPECT_FALSE (stage.installed.output.contains ("QuenlowEmulated"));

        const auto program = stage.root.getChildFile ("bin/Quenlow");
        EXPECT_TRUE (isExecutable (program));
        juce::MemoryBlock head;
        juce::FileInputStream (program).readIntoMemoryBlock (head, 4);
        EXPECT_EQ (head.toString(), "\x7f" "ELF");

        for (const int side : iconSizes)
        {
            const auto icon = stage.root.getChildFile ("share/icons/hicolor/" + juce::String (side) + "x"
                                                       + juce::String (side) + "/apps/quenlow.png");
            const auto image = juce::ImageFileFormat::loadFrom (icon);
            EXPECT_EQ (image.getWidth(), side) << icon.getFullPathName();
            EXPECT_EQ (image.getHeight(), side) << icon.getFullPathName();
        }
    }
}

TEST (Install, DesktopEntryValidates)
{
    Staging stage;
    ASSERT_EQ (stage.installed.exitCode, 0u) << stage.installed.output;
    const auto entry = stage.root.getChildFile ("share/applications/quenlow.desktop");

    const auto validated = run ({ "desktop-file-validate", entry.getFullPathName() });
    ASSERT_TRUE (validated.started) << "desktop-file-validate is missing (desktop-file-utils, scripts/setup)";
    EXPECT_EQ (validated.exitCode, 0u) << validated.output;
    EXPECT_TRUE (validated.output.trim().isEmpty()) << validated.output;

    // The entry starts the installed program and shows the installed icon.
    juce::StringPairArray keys;
    for (const auto& line : juce::StringArray::fromLines (entry.loadFileAsString()))
        if (line.contains ("="))
            keys.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    EXPECT_TRUE (isExecutable (stage.root.getChildFile ("bin").getChildFile (keys["Exec"]))) << keys["Exec"];
    EXPECT_TRUE (stage.root.getChildFile ("share/icons/hicolor/48x48/apps/" + keys["Icon"] + ".png").existsAsFile());
    EXPECT_EQ (keys["Terminal"], "false");
}

TEST (Install, UdevRuleParsesAndOpensTheUnitsToTheSeatUser)
{
    Staging stage;
    ASSERT_EQ (stage.installed.exitCode, 0u) << stage.installed.output;
    const auto rules = stage.root.getChildFile ("lib/udev/rules.d").findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (rules.size(), 1);
    const auto rule = rules[0];

    // udev reads "<nn>-<name>.rules" in name order; the seat's uaccess tag is
    // applied by 73-seat-late.rules, so the rule must come before it.
    std::smatch m;
    const auto name = rule.getFileName().toStdString();
    ASSERT_TRUE (std::regex_match (name, m, std::regex (R"(([0-9]{2})-[a-z0-9-]+\.rules)"))) << name;
    EXPECT_LT (std::stoi (m[1].str()), 73);

    if (commandWorks ({ "udevadm", "verify", "--help" }))
    {
        const auto verified = run ({ "udevadm", "verify", rule.getFullPathName() });
        EXPECT_EQ (verified.exitCode, 0u) << verified.output;
        std::cout << "udevadm verify: " << verified.output << std::endl;
    }
    else
    {
        // This udev has no "verify" (it came with systemd 253): check the syntax here.
        std::cout << "udevadm verify is not available; checked the rule's syntax with the test's own reader"
                  << std::endl;
        EXPECT_EQ (udevSyntaxFault (rule.loadFileAsString()), juce::String());
    }

    // One rule: hidraw nodes of vendor id 04d8 get the uaccess tag.
    juce::StringArray ruleLines;
    for (const auto& line : juce::StringArray::fromLines (rule.loadFileAsString()))
        if (line.trim().isNotEmpty() && ! line.trim().startsWith ("#"))
            ruleLines.add (line.removeCharacters (" "));
    ASSERT_EQ (ruleLines.size(), 1);
    const auto parts = juce::StringArray::fromTokens (ruleLines[0], ",", "\"");
    EXPECT_TRUE (parts.contains ("SUBSYSTEM==\"hidraw\"")) << ruleLines[0];
    EXPECT_TRUE (parts.contains ("ATTRS{idVendor}==\"04d8\"")) << ruleLines[0];
    EXPECT_TRUE (parts.contains ("TAG+=\"uaccess\"")) << ruleLines[0];

    // The reader itself refuses what udev would.
    EXPECT_NE (udevSyntaxFault ("SUBSYSTEM=\"hidraw\", MODE==\"0666\""), juce::String());
    EXPECT_NE (udevSyntaxFault ("SUBSYSTEM==hidraw"), juce::String());
}

TEST (Install, StagedProgramShowsTheHomePageWithNoUnits)
{
    Staging stage;
    ASSERT_EQ (stage.installed.exitCode, 0u) << stage.installed.output;

    prepareTestDisplay();
    const auto home = juce::File::createTempFile ("home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    XSession x;
    ASSERT_TRUE (x.isOpen());
    SpawnedProcess app (juce::StringArray { stage.root.getChildFile ("bin/Quenlow").getFullPathName() });
    ASSERT_TRUE (app.started());

    // The scan finds no unit and says so; the user closes the message.
    unsigned long warning = 0;
    const bool warned = waitFor ([&] { return (warning = x.findWindow ("Warning")) != 0; }, TestWaits::mustHappenMs);
    const auto main = x.findWindow ("Quenlow");
    if (! warned && main != 0)
        savePng (x.grab (main), "staged-no-warning.png");
    ASSERT_TRUE (warned) << "no \"No Racks Found\" message";
    juce::Image message;
    waitFor ([&] { message = x.grab (warning); return message.getWidth() > 0 && drawnPixels (message, message.getBounds()) > 1000; }, 5000);
    savePng (message, "staged-no-racks.png");
    x.sendClose (warning);
    EXPECT_TRUE (waitFor ([&] { return x.findWindow ("Warning") == 0; }, TestWaits::mustHappenMs)) << "the message stays";

    // The home page: the side column and the text buttons drawn, no rack button.
    unsigned long window = 0;
    ASSERT_TRUE (waitFor ([&] { return (window = x.findWindow ("Quenlow")) != 0; }, TestWaits::mustHappenMs));
    juce::Image shot;
    const bool painted = waitFor ([&]
    {
        shot = x.grab (window);
        return shot.getWidth() == 1334 && shot.getPixelAt (1250, 20).getARGB() == 0xFFF3F3F3
               && drawnPixels (shot, { 0, 0, 120, 500 }) > 800           // Rescan, Load, Save, Size, Exit
               && drawnPixels (shot, { 200, 620, 420, 36 }) > 1000;      // the three text buttons
    }, TestWaits::mustHappenMs);
    savePng (shot, "staged-home.png");
    ASSERT_TRUE (painted) << "no home page";
    EXPECT_EQ (shot.getHeight(), 666);
    EXPECT_LT (drawnPixels (shot, { 190, 30, 234, 140 }), 50) << "a rack button without a unit";

    x.sendClose (window);
    app.waitForEnd (TestWaits::mustHappenMs);
    EXPECT_TRUE (app.exitedWithCodeZero()) << "the program: " << app.howItEnded();
    app.kill();
    home.deleteRecursively();
}
