// The options window on a screen of device pixel ratio 2. Qt reads the scale factor when the
// application starts, so this runs in a process of its own with its own main().
#include "catalogue/webcam_health.h"
#include "controls/orvenda_resources.h"
#include "controls/picture_button.h"
#include "controls/picture_radio.h"
#include "controls/slot_picture.h"
#include "fakes/test_support.h"
#include "platform/data_files.h"
#include "settings/settings.h"
#include "ui/options_window.h"

#include <QApplication>

#include <filesystem>
#include <gtest/gtest.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

TEST(WindowAtDoubleDensity, ControlsShowTheirDoubleDensityPicturesAtTheSameSize) {
    Settings settings = FirstRunDefaults();
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const WebcamHealth health;
    OptionsWindow window(settings, catalogue, health);
    window.show();
    // The pixel sizes below hold only at ratio 2, so the test stops here if the scale factor did
    // not take effect.
    ASSERT_EQ(window.devicePixelRatioF(), 2.0);
    PictureRadio* radio = window.LayoutRadio(4);
    EXPECT_EQ(radio->size(), QSize(49, 47));
    // Twice the widget's 49x47 in each direction. With its ratio of 2 the picture still paints at
    // 49x47.
    EXPECT_EQ(radio->Picture().size(), QSize(98, 94));
    EXPECT_EQ(radio->Picture().devicePixelRatio(), 2.0);
    EXPECT_EQ(window.OkButton()->size(), QSize(118, 63));
    EXPECT_EQ(window.OkButton()->Picture().size(), QSize(236, 126));
    EXPECT_EQ(window.PlaceholderPicture().size(), QSize(654, 466));
}

TEST(WindowAtDoubleDensity, PreviewPicturesAreDecodedAtTheBoxsDevicePixels) {
    test::TempDir dir;
    Settings settings = FirstRunDefaults();
    settings.Layout = 9;
    settings.DataFolder = dir.str();
    // Copying a file does not create folders, so the layout's cache folder has to exist first.
    fs::create_directories(dir.path() / "9");
    const fs::path photo = fs::path(ORVENDA_TEST_DATA_DIR) / "photos" / "cam_1280x720_kite.jpg";
    ASSERT_TRUE(fs::is_regular_file(photo));
    fs::copy_file(photo, SlotPictureFile(settings.DataFolder, 9, 4));
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const WebcamHealth health;
    OptionsWindow window(settings, catalogue, health);
    window.ApplySettingsToWindow();
    window.show();
    const SlotPicture* picture = window.SlotPictures()[4];
    EXPECT_EQ(picture->size(), QSize(186, 114));
    // The 186x114 box times 2. The 1280x720 photo is brought to the pixels of the box, neither
    // kept at full size nor decoded at 186x114 and stretched.
    EXPECT_EQ(picture->Picture().size(), QSize(372, 228));
    EXPECT_EQ(picture->Picture().devicePixelRatio(), 2.0);
}

} // namespace
} // namespace orvenda

// The environment has to be complete before the QApplication is built, because Qt reads both
// variables while starting. The application then lives until RUN_ALL_TESTS has returned, so each
// window is created and destroyed within its life.
int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    // A platform already chosen by the caller is kept; otherwise the offscreen one is used, which
    // needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // also when CTest lists the tests
    QApplication app(argc, argv);
    orvenda::InitOrvendaResources();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
