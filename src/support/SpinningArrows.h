#pragma once

#include <QTimer>
#include <QWidget>

/// A small turning wheel that says work is under way. It turns only while it is visible.
class SpinningArrows : public QWidget
{
    Q_OBJECT

public:
    explicit SpinningArrows(QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 16, 16 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static constexpr int kSpokes = 12;
    QTimer m_timer;
    int m_step = 0;
};
