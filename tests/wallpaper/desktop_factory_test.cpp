/*
 * Checks how the variables of a session become an ordered list of backend ids, how the first
 * available backend of a list is settled on, and how an id becomes a working backend. The choice
 * is tested with fakes whose state belongs to the test, so calls can be counted from outside after
 * the backends have moved into the fallback. The last two tests walk the kDesktops table itself,
 * so a new row is covered without a new case here.
 */
#include "desktops/desktop_factory.h"
#include "desktops/wallpaper_error_notice.h"

#include "fakes/fake_desktop_backend.h"
#include "wallpaper/desktop_test_util.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <sstream>

namespace orvenda {
namespace {

// One session and the exact ids expected for it, in order of preference. The whole list is
// compared, so a surplus fallback fails just as a missing one does.
struct ChainCase {
    const char* what;
    Environment env;
    std::vector<std::string> chain;
};

class DesktopChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DesktopChainTest, ChoosesBackends) {
    EXPECT_EQ(DesktopChain(GetParam().env), GetParam().chain) << GetParam().what;
}

// The x11 entry depends on more than DISPLAY: MATE with DISPLAY ":1" gives mate, then x11, while
// the Ubuntu and Plasma rows also set DISPLAY but mark the session as Wayland and so get no x11.
// An empty environment must give an empty chain.
INSTANTIATE_TEST_SUITE_P(
    Environments, DesktopChainTest,
    ::testing::Values(
        ChainCase{"GNOME on X11",
                  {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", ":0"}},
                  {"gnome", "x11"}},
        ChainCase{"Ubuntu on Wayland: no root window",
                  {{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"},
                   {"WAYLAND_DISPLAY", "wayland-0"},
                   {"DISPLAY", ":0"}},
                  {"gnome"}},
        ChainCase{
            "Budgie reports Budgie:GNOME", {{"XDG_CURRENT_DESKTOP", "Budgie:GNOME"}}, {"gnome"}},
        ChainCase{"Pantheon", {{"XDG_CURRENT_DESKTOP", "Pantheon"}}, {"gnome"}},
        ChainCase{"Unity", {{"XDG_CURRENT_DESKTOP", "Unity:Unity7:ubuntu"}}, {"gnome"}},
        ChainCase{"Cinnamon", {{"XDG_CURRENT_DESKTOP", "X-Cinnamon"}}, {"cinnamon"}},
        ChainCase{"MATE", {{"XDG_CURRENT_DESKTOP", "MATE"}, {"DISPLAY", ":1"}}, {"mate", "x11"}},
        ChainCase{
            "Plasma on Wayland",
            {{"XDG_CURRENT_DESKTOP", "KDE"}, {"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}},
            {"plasma"}},
        ChainCase{"XFCE", {{"XDG_CURRENT_DESKTOP", "XFCE"}}, {"xfce"}},
        ChainCase{"LXQt", {{"XDG_CURRENT_DESKTOP", "LXQt"}}, {"lxqt"}},
        ChainCase{"LXDE", {{"XDG_CURRENT_DESKTOP", "LXDE"}}, {"lxde"}},
        ChainCase{"sway",
                  {{"XDG_CURRENT_DESKTOP", "sway"},
                   {"WAYLAND_DISPLAY", "wayland-1"},
                   {"SWAYSOCK", "/run/user/1000/sway-ipc.sock"}},
                  {"sway"}},
        ChainCase{"unknown first entry, known second",
                  {{"XDG_CURRENT_DESKTOP", "Hyprland:XFCE"}},
                  {"xfce"}},
        ChainCase{
            "letter case of entries is forgiven", {{"XDG_CURRENT_DESKTOP", "gnome"}}, {"gnome"}},
        ChainCase{"empty entries are skipped", {{"XDG_CURRENT_DESKTOP", "::MATE"}}, {"mate"}},
        ChainCase{"DESKTOP_SESSION when XDG_CURRENT_DESKTOP is empty",
                  {{"XDG_CURRENT_DESKTOP", ""}, {"DESKTOP_SESSION", "plasmawayland"}},
                  {"plasma"}},
        ChainCase{"DESKTOP_SESSION as a path",
                  {{"DESKTOP_SESSION", "/usr/share/xsessions/cinnamon"}, {"DISPLAY", ":0"}},
                  {"cinnamon", "x11"}},
        ChainCase{"XDG_CURRENT_DESKTOP wins over DESKTOP_SESSION",
                  {{"XDG_CURRENT_DESKTOP", "XFCE"}, {"DESKTOP_SESSION", "gnome"}},
                  {"xfce"}},
        ChainCase{"plain window manager on X11",
                  {{"XDG_CURRENT_DESKTOP", "i3"}, {"DISPLAY", ":0"}},
                  {"x11"}},
        ChainCase{"other wlroots compositor with sway's socket",
                  {{"WAYLAND_DISPLAY", "wayland-0"}, {"SWAYSOCK", "/tmp/s.sock"}},
                  {"sway"}},
        ChainCase{
            "an X11 session keeps the root window as fallback",
            {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}},
            {"gnome", "x11"}},
        ChainCase{"nothing known", {}, {}}));

using Desk = test::FakeDesktopBackend;

// The picture's path is built from the id, so a read shows which backend answered: "x11" gives
// "/x11.png".
Desk::State DeskState(const std::string& id, bool available) {
    Desk::State state;
    state.id = id;
    state.available = available;
    state.current = CurrentWallpaper{"/" + id + ".png", "tile"};
    return state;
}

TEST(FallbackWallpaper, UsesFirstAvailableBackendAndKeepsIt) {
    // The fakes are given pointers to these states, so the states are declared before the fallback
    // and outlive it.
    Desk::State gnome = DeskState("gnome", false), x11 = DeskState("x11", true),
                never = DeskState("never", true);
    std::vector<std::unique_ptr<DesktopBackend>> chain;
    for (Desk::State* state : {&gnome, &x11, &never})
        chain.push_back(std::make_unique<Desk>(state));
    FallbackWallpaper fallback(std::move(chain));

    EXPECT_EQ(fallback.Id(), "x11");
    EXPECT_EQ(fallback.ReadCurrent()->file, "/x11.png");
    fallback.Set("/p.bmp", "stretch");
    // Asserted rather than expected, since the next check indexes the first element.
    ASSERT_EQ(x11.sets.size(), 1u);
    EXPECT_EQ(x11.sets[0].file, "/p.bmp");
    EXPECT_TRUE(never.sets.empty());
    // One probe finds gnome unavailable, one finds x11 available, and the third backend is not
    // asked: 1 + 1 + 0 = 2. Id, ReadCurrent and Set have all run by now, so probing again in any
    // of them would raise the sum.
    EXPECT_EQ(gnome.probes + x11.probes + never.probes, 2) << "the choice is made once";
}

// With no backend to use, the queries still answer, with "none" and an empty optional, and only
// setting a picture throws.
TEST(FallbackWallpaper, NothingAvailable) {
    Desk::State gnome = DeskState("gnome", false);
    std::vector<std::unique_ptr<DesktopBackend>> chain;
    chain.push_back(std::make_unique<Desk>(&gnome));
    FallbackWallpaper fallback(std::move(chain));
    EXPECT_FALSE(fallback.Available());
    EXPECT_EQ(fallback.Id(), "none");
    EXPECT_FALSE(fallback.ReadCurrent().has_value());
    EXPECT_THROW(fallback.Set("/p.bmp", fallback.StyleFor(false)), std::runtime_error);
}

// Every name of every row leads to that row, whichever rows stand before it.
TEST(DesktopTable, EachNameTheSessionGivesChoosesItsRow) {
    std::set<std::string> ids;
    for (const DesktopRow& row : kDesktops) {
        SCOPED_TRACE(row.id);
        // The second member is false when the id was already in the set.
        EXPECT_TRUE(ids.insert(row.id).second) << "ids are unique";
        // Compares addresses, so the lookup has to return the table's own row and not a copy; the
        // loop takes rows by reference for the same reason.
        EXPECT_EQ(FindDesktop(row.id), &row);
        EXPECT_EQ(DesktopBackendName(row.id), row.words);
        // The names are separated by white space, and an empty list simply skips the loop.
        std::istringstream current(row.currentDesktops);
        for (std::string entry; current >> entry;) {
            std::string shouted = entry;
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values other than EOF.
            for (char& c : shouted)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // The unknown "i3" in front makes the search go on to the second entry, and the
            // capitals test that case is ignored: "xfce" is sent as "i3:XFCE". Without DISPLAY, no
            // x11 follows the row's id.
            EXPECT_EQ(DesktopChain({{"XDG_CURRENT_DESKTOP", "i3:" + shouted}}),
                      std::vector<std::string>{row.id});
        }
        // The folder in front and the "-x" behind show that only the start of the last path part
        // counts. A row that catches another row's prefix first would give the wrong id here.
        std::istringstream sessions(row.sessionPrefixes);
        for (std::string prefix; sessions >> prefix;)
            EXPECT_EQ(DesktopChain({{"DESKTOP_SESSION", "/usr/share/xsessions/" + prefix + "-x"}}),
                      std::vector<std::string>{row.id});
    }
    EXPECT_EQ(FindDesktop("windows"), nullptr);
    EXPECT_EQ(DesktopBackendName("windows"), "windows");
}

TEST(MakeDesktopBackend, EveryIdOfTheChainIsBuilt) {
    test::CoreApp();
    const Environment env{{"HOME", "/home/u"}, {"DISPLAY", ":0"}};
    for (const DesktopRow& row : kDesktops) {
        const std::string id = row.id;
        auto backend = MakeDesktopBackend(id, env, DesktopContext{"/data/", {}});
        // Stops the test on null, as the checks below dereference the backend.
        ASSERT_TRUE(backend) << id;
        EXPECT_EQ(backend->Id(), id);
        // The two styles must differ, and the backend must recognise both as its own.
        EXPECT_NE(backend->StyleFor(true), backend->StyleFor(false)) << id;
        EXPECT_TRUE(backend->IsStyle(backend->StyleFor(true))) << id;
        EXPECT_TRUE(backend->IsStyle(backend->StyleFor(false))) << id;
    }
    EXPECT_FALSE(MakeDesktopBackend("windows", env, DesktopContext{"/data/", {}}));
}

} // namespace
} // namespace orvenda
