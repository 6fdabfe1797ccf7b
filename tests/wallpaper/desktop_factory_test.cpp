#include "wallpaper/desktops/desktop_factory.h"

#include "wallpaper/desktop_test_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvenda {
namespace {

struct ChainCase {
    const char* what;
    Environment env;
    std::vector<std::string> chain;
};

class DesktopChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DesktopChainTest, ChoosesBackends) {
    EXPECT_EQ(DesktopChain(GetParam().env), GetParam().chain) << GetParam().what;
}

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

// A backend that only says whether it is available and records sets.
class StubBackend : public DesktopBackend {
public:
    StubBackend(std::string id, bool available, int* probes)
        : id_(std::move(id)), available_(available), probes_(probes) {}
    std::string Id() const override { return id_; }
    bool Available() override {
        ++*probes_;
        return available_;
    }
    std::string StyleFor(bool tile) const override { return tile ? "t" : "s"; }
    bool IsStyle(const std::string& s) const override { return s == "t" || s == "s"; }
    std::optional<CurrentWallpaper> ReadCurrent() override { return CurrentWallpaper{id_, "t"}; }
    void Set(const std::string& file, const std::string&) override { lastSet = file; }
    std::string lastSet;

private:
    std::string id_;
    bool available_;
    int* probes_;
};

TEST(FallbackWallpaper, UsesFirstAvailableBackendAndKeepsIt) {
    int probes = 0;
    std::vector<std::unique_ptr<DesktopBackend>> chain;
    chain.push_back(std::make_unique<StubBackend>("gnome", false, &probes));
    auto x11 = std::make_unique<StubBackend>("x11", true, &probes);
    auto* x11Raw = x11.get();
    chain.push_back(std::move(x11));
    chain.push_back(std::make_unique<StubBackend>("never", true, &probes));
    FallbackWallpaper fallback(std::move(chain));

    EXPECT_EQ(fallback.Id(), "x11");
    EXPECT_EQ(fallback.ReadCurrent()->file, "x11");
    fallback.Set("/p.bmp", "s");
    EXPECT_EQ(x11Raw->lastSet, "/p.bmp");
    EXPECT_EQ(probes, 2) << "the choice is made once";
}

TEST(FallbackWallpaper, NothingAvailable) {
    int probes = 0;
    std::vector<std::unique_ptr<DesktopBackend>> chain;
    chain.push_back(std::make_unique<StubBackend>("gnome", false, &probes));
    FallbackWallpaper fallback(std::move(chain));
    EXPECT_FALSE(fallback.Available());
    EXPECT_EQ(fallback.Id(), "none");
    EXPECT_FALSE(fallback.ReadCurrent().has_value());
    EXPECT_THROW(fallback.Set("/p.bmp", fallback.StyleFor(false)), std::runtime_error);
}

TEST(MakeDesktopBackend, EveryIdOfTheChainIsBuilt) {
    test::EnsureApplication();
    const Environment env{{"HOME", "/home/u"}, {"DISPLAY", ":0"}};
    for (const char* id :
         {"gnome", "cinnamon", "mate", "plasma", "xfce", "lxqt", "lxde", "sway", "x11"}) {
        auto backend = MakeDesktopBackend(id, env, DesktopContext{"/data/", {}});
        ASSERT_TRUE(backend) << id;
        EXPECT_EQ(backend->Id(), id);
        EXPECT_NE(backend->StyleFor(true), backend->StyleFor(false)) << id;
        EXPECT_TRUE(backend->IsStyle(backend->StyleFor(true))) << id;
        EXPECT_TRUE(backend->IsStyle(backend->StyleFor(false))) << id;
    }
    EXPECT_FALSE(MakeDesktopBackend("windows", env, DesktopContext{"/data/", {}}));
}

} // namespace
} // namespace orvenda
