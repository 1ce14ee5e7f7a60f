#pragma once
// The preview boxes of the Print dialog: plain widgets that hand painting and the left mouse
// button to the dialog.

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace varnell {

// A plain widget that hands painting and the left mouse button to its owner.
class TPaintBox : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> OnPaint;
    std::function<void(QPoint)> OnPress, OnMove, OnRelease;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (OnPaint)
            OnPaint(painter);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && OnPress)
            OnPress(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if ((e->buttons() & Qt::LeftButton) && OnMove)
            OnMove(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && OnRelease)
            OnRelease(e->position().toPoint());
    }
};

} // namespace varnell
