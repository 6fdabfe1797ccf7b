#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QImageReader;
class QKeyEvent;

namespace orvenda {

// Where the controls find their pictures by name: the embedded resources.
inline constexpr char DefaultPictureRoot[] = ":/";

// A widget whose whole look is one picture, sized to that picture (the common base of the
// skinned controls). The picture is decoded from a named resource on every change of look.
class PictureWidget : public QWidget {
    Q_OBJECT
public:
    // pictureRoot is prefixed to every picture name; tests point it at a folder of files.
    explicit PictureWidget(QWidget* parent = nullptr,
                           QString pictureRoot = QString::fromLatin1(DefaultPictureRoot));

    // Name of the picture shown now; empty while nothing is shown.
    const QString& PictureName() const { return pictureName_; }
    const QPixmap& Picture() const { return picture_; }
    const QString& PictureRoot() const { return pictureRoot_; }

    // The picture to load for `path` at a device pixel ratio: its "@2x" variant, drawn at twice
    // the density, above a ratio of 1 when there is one; otherwise `path` itself.
    static QString DensityVariant(const QString& path, qreal devicePixelRatio);

    // Where the keyboard focus is outlined: inside the part of the control that its parents
    // leave on screen, so that a picture placed partly past a panel's edge keeps its outline
    // within the window.
    QRect FocusOutline() const;

protected:
    // Decodes the named picture with a fresh decoder and shows it. Throws std::runtime_error
    // when it cannot be decoded; the previous picture then stays.
    void ShowPicture(const QString& name);
    // Same, with a decoder the caller keeps and reuses.
    void ShowPicture(const QString& name, QImageReader& decoder);
    // For event handlers: Qt cannot carry an exception through its event loop, so a failure is
    // logged and the previous picture kept. Returns false on failure.
    bool TryShowPicture(const QString& name);

    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The keys that work a focused control as a click does: Space, Enter and Return.
    static bool IsActivationKey(const QKeyEvent* event);

private:
    QString pictureRoot_;
    QString pictureName_;
    QPixmap picture_;
    bool focusShown_ = false; // focus came from the keyboard
};

} // namespace orvenda
