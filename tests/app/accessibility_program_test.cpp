// The real program's window as a screen reader meets it: a session bus of the test's own, the
// accessibility bus that at-spi2-core starts on it (turned on as a screen reader turns it on),
// and the tree read and worked over AT-SPI by the same client library screen readers use.
#include "app/x_desktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <set>

namespace orvenda {
namespace {

using test::Eventually;
namespace fs = std::filesystem;

const char* const kPython = "/usr/bin/python3";
const char* const kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

// One object of the tree.
struct Node {
    int depth = 0;
    std::string role;
    std::string name;
    std::set<std::string> states;
    std::vector<std::string> actions;
    std::vector<std::string> labelledBy;

    bool Has(const char* state) const { return states.count(state) > 0; }
    bool Does(const char* action) const {
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    }
};

class AccessibleWindow : public test::XDesktopTest {
protected:
    void SetUp() override {
        XDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!fs::exists(kBusLauncher) || !test::HaveProgram("dbus-daemon") ||
            !test::HaveProgram("gdbus") ||
            test::Run(kPython, {"-c", "import gi; gi.require_version('Atspi', '2.0')"}).exitCode !=
                0)
            GTEST_SKIP() << "at-spi2-core, gir1.2-atspi-2.0 or dbus is not installed";
        fs::create_directories(dir_.path() / "bus-runtime");
        fs::permissions(dir_.path() / "bus-runtime", fs::perms::owner_all);
        bus_ = std::make_unique<test::ServerProcess>(
            "dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--print-address=1",
                                     "--address=unix:path=" + dir_.str() + "session-bus"});
        ASSERT_FALSE(bus_->line().empty()) << "the session bus did not start";
        a11yBus_ = std::make_unique<test::ServerProcess>(
            kBusLauncher, std::vector<std::string>{"--launch-immediately"}, ClientEnv(), false);
        // What a screen reader does when it starts: it turns accessibility on for the session.
        ASSERT_TRUE(Eventually([&] {
            return Gdbus({"--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status",
                          "IsEnabled", "<true>"});
        })) << "the accessibility bus did not come up";
        extraEnv_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), test::Q(bus_->line()));
        program_ = std::make_unique<test::RunningProgram>(test::kBinary, Options({}));
        ASSERT_TRUE(program_->Started());
        ASSERT_TRUE(Eventually([&] { return !Named(Tree(), "Picture 1: ").empty(); }))
            << "the window never appeared in the tree\n"
            << lastError_ << program_->Output().toStdString();
    }

    std::map<std::string, std::string> ClientEnv() const {
        return {{"DBUS_SESSION_BUS_ADDRESS", bus_->line()},
                {"DISPLAY", display_},
                {"XDG_RUNTIME_DIR", dir_.str() + "bus-runtime"}};
    }

    bool Gdbus(std::vector<std::string> call) const {
        std::vector<std::string> args{"call",         "--session",     "--dest",
                                      "org.a11y.Bus", "--object-path", "/org/a11y/bus"};
        args.insert(args.end(), call.begin(), call.end());
        return test::Run("gdbus", args, ClientEnv()).exitCode == 0;
    }

    // The program's tree, after the action on the object of that name when one is given.
    // Empty when the program is not (yet) on the bus or has no such object and action.
    std::vector<Node> Tree(const std::string& object = {}, const std::string& action = {}) {
        std::vector<std::string> args{ORVENDA_ATSPI_TREE, "Orvenda"};
        if (!object.empty())
            args.insert(args.end(), {object, action});
        const test::RunResult run = test::Run(kPython, args, ClientEnv());
        std::vector<Node> nodes;
        if (run.exitCode != 0) {
            lastError_ = run.err;
            return nodes;
        }
        for (const QByteArray& line : QByteArray::fromStdString(run.out).split('\n')) {
            const QJsonObject json = QJsonDocument::fromJson(line).object();
            if (json.isEmpty())
                continue;
            Node node;
            node.depth = json[QStringLiteral("depth")].toInt();
            node.role = json[QStringLiteral("role")].toString().toStdString();
            node.name = json[QStringLiteral("name")].toString().toStdString();
            for (const auto& state : json[QStringLiteral("states")].toArray())
                node.states.insert(state.toString().toStdString());
            for (const auto& name : json[QStringLiteral("actions")].toArray())
                node.actions.push_back(name.toString().toStdString());
            for (const auto& name : json[QStringLiteral("labelledBy")].toArray())
                node.labelledBy.push_back(name.toString().toStdString());
            nodes.push_back(std::move(node));
        }
        return nodes;
    }

    // The objects of that name.
    static std::vector<Node> Find(const std::vector<Node>& tree, const std::string& name) {
        std::vector<Node> found;
        for (const Node& node : tree)
            if (node.name == name)
                found.push_back(node);
        return found;
    }
    // The name of the first object whose name starts with that text; empty when none does.
    static std::string Named(const std::vector<Node>& tree, const std::string& start) {
        for (const Node& node : tree)
            if (node.name.rfind(start, 0) == 0)
                return node.name;
        return {};
    }
    // The one control of that name (a label beside it may share it); a test failure when there
    // is not exactly one.
    static Node One(const std::vector<Node>& tree, const std::string& name) {
        std::vector<Node> found;
        for (const Node& node : Find(tree, name))
            if (node.Has("focusable"))
                found.push_back(node);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? Node{} : found.front();
    }
    // Each child of the application of that role (and name, when given) with what lies below it:
    // its windows and open menus.
    static std::vector<std::vector<Node>>
    Children(const std::vector<Node>& tree, const std::string& role, const std::string& name = {}) {
        std::vector<std::vector<Node>> found;
        for (std::size_t i = 0; i < tree.size(); ++i) {
            if (tree[i].depth != 1 || tree[i].role != role ||
                (!name.empty() && tree[i].name != name))
                continue;
            std::vector<Node>& inside = found.emplace_back(1, tree[i]);
            for (std::size_t j = i + 1; j < tree.size() && tree[j].depth > 1; ++j)
                inside.push_back(tree[j]);
        }
        return found;
    }
    static std::vector<Node> Within(const std::vector<Node>& tree, const std::string& role,
                                    const std::string& name = {}) {
        const auto found = Children(tree, role, name);
        return found.empty() ? std::vector<Node>{} : found.front();
    }

    std::unique_ptr<test::ServerProcess> bus_;
    std::unique_ptr<test::ServerProcess> a11yBus_;
    std::unique_ptr<test::RunningProgram> program_;
    std::string lastError_; // the tree reader's complaint, for failure messages
};

TEST_F(AccessibleWindow, EveryControlHasItsRoleANameOfItsOwnAndItsState) {
    const auto tree = Tree();
    const auto window = Within(tree, "frame", "Orvenda " ORVENDA_VERSION);
    ASSERT_FALSE(window.empty()) << "the options window is a frame named by its title";

    std::map<std::string, int> roles;
    std::set<std::string> names;
    for (const Node& node : window) {
        if (!node.Has("focusable"))
            continue;
        ++roles[node.role];
        EXPECT_FALSE(node.name.empty()) << node.role << " without a name";
        EXPECT_TRUE(names.insert(node.name).second) << "two controls named " << node.name;
        EXPECT_TRUE(node.Does("Press") || node.Does("ShowMenu"))
            << node.name << " cannot be worked";
    }
    // Layout 4: three layout and four refresh radios, three switches, OK and eight arrows, four
    // pictures and four captions that open menus, the two links.
    EXPECT_EQ(roles, (std::map<std::string, int>{
                         {"check box", 3}, {"link", 2}, {"push button", 17}, {"radio button", 7}}));

    // Each radio group has its one chosen radio; the switches say whether they are on
    // (settings.ini of this home: layout 4, Run on startup and daylight off, the refresh time
    // not set: 3 minutes).
    const struct {
        const char* name;
        bool checked;
    } states[] = {{"1 picture", false},
                  {"4 pictures", true},
                  {"9 pictures", false},
                  {"Refresh every 10 seconds", false},
                  {"Refresh every 3 minutes", true},
                  {"Run on startup", false},
                  {"Cameras in daylight", false},
                  {"Save data on metered connections", true}};
    for (const auto& expected : states)
        EXPECT_EQ(One(window, expected.name).Has("checked"), expected.checked) << expected.name;
    // The words beside a radio or switch are its label, not text of their own.
    EXPECT_EQ(One(window, "9 pictures").labelledBy, std::vector<std::string>{"9"});
    EXPECT_EQ(One(window, "Refresh every minute").labelledBy, std::vector<std::string>{"1min"});
    EXPECT_EQ(One(window, "Cameras in daylight").labelledBy,
              std::vector<std::string>{"Cameras in daylight"});

    // Pictures and captions open menus, each named for its slot; arrows are told apart by slot.
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string n = std::to_string(slot);
        int pictures = 0;
        for (const Node& node : window)
            if (node.name.rfind("Picture " + n + ": ", 0) == 0 ||
                node.name.rfind("Category of picture " + n + ": ", 0) == 0) {
                ++pictures;
                EXPECT_TRUE(node.Does("ShowMenu") && !node.Does("Press")) << node.name;
            }
        EXPECT_EQ(pictures, 2) << "picture " << n;
        EXPECT_EQ(One(window, "Next webcam for picture " + n).role, "push button");
    }
    EXPECT_EQ(One(window, "Category of picture 2: All category").role, "push button");
    EXPECT_TRUE(One(window, "OK").Does("Press"));
}

TEST_F(AccessibleWindow, PressingThroughTheBusChangesTheStatesItReports) {
    ASSERT_FALSE(Tree("9 pictures", "Press").empty());
    ASSERT_FALSE(Tree("Run on startup", "Press").empty());
    std::vector<Node> tree;
    ASSERT_TRUE(Eventually([&] {
        tree = Tree();
        return One(tree, "9 pictures").Has("checked") && One(tree, "Run on startup").Has("checked");
    })) << "the pressed radio and switch report their new state";
    EXPECT_FALSE(One(tree, "4 pictures").Has("checked")) << "one radio of a group is chosen";
    EXPECT_EQ(One(tree, "Next webcam for picture 9").role, "push button");
}

TEST_F(AccessibleWindow, AnOpenMenuAndTheAboutBoxAppearInTheTree) {
    ASSERT_FALSE(Tree(Named(Tree(), "Picture 2: "), "ShowMenu").empty());
    // The webcam menu, and the menu of the current camera's country, where the keyboard starts.
    std::vector<std::vector<Node>> menus;
    ASSERT_TRUE(Eventually([&] {
        menus = Children(Tree(), "popup menu");
        return menus.size() == 2;
    })) << "no open menus in the tree";
    const auto& webcams = menus[0].at(1).name == "Open camera page" ? menus[0] : menus[1];
    EXPECT_EQ(webcams.at(1).name, "Open camera page") << "the camera's page comes first";
    EXPECT_EQ(webcams.at(1).role, "menu item");
    const auto italy = Find(webcams, "Italy");
    EXPECT_TRUE(!italy.empty() && italy[0].Does("ShowMenu")) << "a country opens its own menu";
    const auto& country = &webcams == &menus[0] ? menus[1] : menus[0];
    EXPECT_EQ(country.at(1).name, "Sydney Harbour") << "the current camera";
    Keys({"Escape", "Escape"});
    ASSERT_TRUE(Eventually([&] { return Within(Tree(), "popup menu").empty(); }))
        << "the menu went from the tree when it closed";

    ASSERT_FALSE(Tree("About Orvenda", "Press").empty());
    std::vector<Node> about;
    ASSERT_TRUE(Eventually([&] {
        about = Within(Tree(), "alert", "About Orvenda");
        return !about.empty();
    })) << "no About box in the tree";
    bool told = false;
    for (const Node& node : about)
        told =
            told || (node.role == "label" && node.name.find(ORVENDA_VERSION) != std::string::npos);
    EXPECT_TRUE(told) << "the box's text, with the version, is read out";
    EXPECT_EQ(One(about, "OK").role, "push button");
}

} // namespace
} // namespace orvenda
