#pragma once
// A picture box of the print preview: shows a whole page picture stretched to the box. Reduced,
// the page is scaled by area averaging so that a 300-dpi page stays readable at screen size;
// enlarged beyond the page's own size, only the visible part is drawn, filtered, so that no
// zoom needs a picture larger than the page.

#include <QImage>
#include <QWidget>

namespace hemo {

// The page scaled to `size` by area averaging (a good-looking reduction, not nearest pixel).
QImage scaled_page_picture(const QImage &page, QSize size);

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void set_picture(const QImage &page);
    const QImage &picture() const { return page_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage page_;
    QImage reduced_;  // page_ at the box's size while that is no larger than the page
};

}  // namespace hemo
