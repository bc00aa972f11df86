// The program bar of the built plug-in as a user works it: the editor opened through the VST 2.4
// dispatcher in a window on a private Xvfb, real X events (XTest) on the bar, the file chooser a
// stand-in "zenity" on PATH that answers the path the test wrote. Saves, changes and loads come back
// to the same parameters, names and chunk; damaged files change nothing.
#include <gtest/gtest.h> // before X11, whose macros clash with its names
#include "platform/os/CurrentDirectory.h"
#include "platform/vst2/host/HostedEffect.h"
#include "tests/platform/os/TemporaryFolder.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbSuite.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>

using tev::HostedEffect;

namespace
{
constexpr int kParameters = 58;

struct Snapshot
{
    std::vector<float> parameters;
    std::vector<std::string> names;
    std::vector<uint8_t> chunk;
    bool operator==(const Snapshot& o) const
    {
        return parameters == o.parameters && names == o.names && chunk == o.chunk;
    }
};

class OroProgramBar : public XvfbSuite
{
  protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        if (HasFatalFailure()) return;
        startDirectory = tev::CurrentDirectory::get();
        // The chooser: prints the answer file's line, or cancels when it is empty. Any other dialog
        // (a message) is noted with its arguments and closed.
        const std::string script = tools / "zenity";
        std::ofstream(script) << "#!/bin/sh\n[ \"$1\" = --file-selection ] || { printf '%s ' \"$@\" >> '"
                              << (tools / "messages") << "'; echo >> '" << (tools / "messages")
                              << "'; exit 0; }\necho run >> '" << (tools / "runs") << "'\nread answer < '"
                              << (tools / "answer")
                              << "'\n[ -n \"$answer\" ] || exit 1\nprintf '%s\\n' \"$answer\"\n";
        ::chmod(script.c_str(), 0755);
        answer("");
        path = std::make_unique<ScopedEnvironment>("PATH", tools.path().c_str());

        display = XOpenDisplay(server->display().c_str());
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 394, 505, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);

        std::string error;
        host = HostedEffect::load(TEV_ORO_PATH, error);
        ASSERT_NE(host, nullptr) << error;
        host->open();
        ASSERT_TRUE(host->openEditor(reinterpret_cast<void*>(parent)));
        ASSERT_TRUE(pumpUntil([&] { return childWindow() != 0; }));
    }
    void TearDown() override
    {
        if (host)
        {
            host->closeEditor();
            host.reset();
        }
        if (display)
        {
            XDestroyWindow(display, parent);
            XCloseDisplay(display);
        }
        path.reset();
        tev::CurrentDirectory::set(startDirectory);
    }

    void answer(const std::string& chosen) { std::ofstream(tools / "answer") << chosen << "\n"; }
    // How often the chooser ran.
    int chooserRuns()
    {
        std::ifstream in(tools / "runs");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            ++n;
        return n;
    }

    Window childWindow()
    {
        Window root, up, *children = nullptr;
        unsigned int n = 0;
        XQueryTree(display, parent, &root, &up, &children, &n);
        const Window child = n ? children[0] : 0;
        if (children) XFree(children);
        return child;
    }

    // Idles the editor as a host does until done() or 30 seconds have passed (a hang guard).
    bool pumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            host->idleEditor();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void pumpFor(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        pumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
    }

    void click(int x, int y)
    {
        XTestInput::click(display, parent, x, y);
        pumpFor(60); // also past the double-click time of the next click
        pumpFor(400);
    }
    void type(const std::string& text)
    {
        for (char ch : text)
        {
            const KeyCode code = XKeysymToKeycode(display, static_cast<KeySym>(ch));
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
        }
        const KeyCode enter = XKeysymToKeycode(display, XK_Return);
        XTestFakeKeyEvent(display, enter, True, CurrentTime);
        XTestFakeKeyEvent(display, enter, False, CurrentTime);
        XSync(display, False);
        pumpFor(100);
    }

    Snapshot snapshot()
    {
        Snapshot s;
        for (int i = 0; i < kParameters; ++i)
            s.parameters.push_back(host->getParameter(i));
        for (int k = 0; k < 24; ++k)
        {
            std::string name;
            host->getProgramNameIndexed(k, name);
            s.names.push_back(name);
        }
        s.chunk = host->getChunk(false);
        return s;
    }

    TemporaryFolder tools;
    TemporaryFolder files;
    std::unique_ptr<ScopedEnvironment> path;
    std::string startDirectory;
    Display* display = nullptr;
    Window parent = 0;
    std::unique_ptr<HostedEffect> host;
};

// Bar positions in the window.
constexpr int kBarY = 496;
constexpr int kSaveBankX = 8, kLoadBankX = 59, kSavePresetX = 74, kLoadPresetX = 126, kNameX = 197,
              kRockerRightX = 297;
} // namespace

TEST_F(OroProgramBar, TheRockerStepsAndATypedNameRenamesTheProgramTheHostReads)
{
    std::string second;
    ASSERT_TRUE(host->getProgramNameIndexed(1, second));
    click(kRockerRightX, kBarY);
    EXPECT_EQ(host->getProgramName(), second) << "the next program is current";

    click(kNameX, kBarY);
    type("typed here");
    EXPECT_EQ(host->getProgramName(), "typed here");
    std::string renamed;
    host->getProgramNameIndexed(1, renamed);
    EXPECT_EQ(renamed, "typed here");
}

TEST_F(OroProgramBar, APresetAndABankSavedThroughTheBarLoadBackExactlyAndDamagedFilesChangeNothing)
{
    // A user's program 0: some knobs and a typed name.
    host->setParameter(14, 0.3f);
    host->setParameter(28, 0.8f);
    host->setParameter(5, 1.f);
    click(kNameX, kBarY);
    type("round trip");
    ASSERT_EQ(host->getProgramName(), "round trip");

    answer(files / "mine"); // the bar adds the extension
    click(kSavePresetX, kBarY);
    answer(files / "all.teb");
    click(kSaveBankX, kBarY);
    ASSERT_TRUE(std::filesystem::exists(files / "mine.tev"));
    ASSERT_TRUE(std::filesystem::exists(files / "all.teb"));
    EXPECT_EQ(chooserRuns(), 2);
    const Snapshot saved = snapshot();

    // Everything changes: every parameter, another program and its name.
    for (int i = 0; i < kParameters; ++i)
        host->setParameter(i, saved.parameters[static_cast<size_t>(i)] > 0.5f ? 0.1f : 0.9f);
    host->setProgramName("changed");
    click(kRockerRightX, kBarY);
    host->setProgramName("changed too");
    ASSERT_FALSE(snapshot() == saved);

    answer(files / "all.teb");
    click(kLoadBankX, kBarY);
    EXPECT_TRUE(snapshot() == saved) << "the bank brings back all programs, program 0 current";

    for (int i = 0; i < kParameters; ++i)
        host->setParameter(i, 0.5f);
    answer(files / "mine.tev");
    click(kLoadPresetX, kBarY);
    EXPECT_TRUE(snapshot() == saved) << "the preset brings back program 0";

    // Damaged files: cut short, and with their header overwritten.
    struct Damage
    {
        const char* name;
        const char* source;
        int x;
        std::function<void(std::vector<char>&)> damage;
    } damages[] = {
        {"bank cut in half", "all.teb", kLoadBankX, [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"bank cut to its header", "all.teb", kLoadBankX, [](std::vector<char>& b) { b.resize(41); }},
        {"bank with a scrambled header", "all.teb", kLoadBankX,
         [](std::vector<char>& b) { std::fill(b.begin(), b.begin() + 41, '\xff'); }},
        {"preset cut short", "mine.tev", kLoadPresetX, [](std::vector<char>& b) { b.resize(b.size() - 7); }},
        {"empty preset", "mine.tev", kLoadPresetX, [](std::vector<char>& b) { b.clear(); }},
    };
    for (const Damage& d : damages)
    {
        SCOPED_TRACE(d.name);
        std::ifstream in(files / d.source, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        d.damage(bytes);
        std::ofstream(files / "damaged", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        answer(files / "damaged");
        const int runs = chooserRuns();
        click(d.x, kBarY);
        EXPECT_EQ(chooserRuns(), runs + 1) << "the load was asked for";
        EXPECT_TRUE(snapshot() == saved);
    }
    // The user was told, in the desktop's own message dialog, about the files that are none.
    auto told = [&](const std::string& text)
    {
        std::ifstream in(tools / "messages");
        const std::string messages((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return messages.find("--info") != std::string::npos && messages.find(text) != std::string::npos;
    };
    EXPECT_TRUE(pumpUntil([&] { return told("It is not a TEV bank file.") && told("It is not a TEV preset file."); }));
}
