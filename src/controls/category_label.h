#pragma once

#include <QLabel>

namespace orvenda {

// A slot's category caption; it opens the category menu, also from the keyboard, and shows
// the focus.
class CategoryLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvenda
