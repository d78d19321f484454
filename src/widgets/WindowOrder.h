#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

/// Keeps the program's top-level windows in front-to-back order. Qt has no call for the
/// stacking order, so the order is the order of activation: the window activated last is
/// the front one. Installed on the application once; it also lets a listener hear about
/// each top-level window that is shown.
class WindowOrder : public QObject
{
    Q_OBJECT

public:
    /// The tracker, installed on the application at the first call.
    static WindowOrder& instance();

    /// Visible top-level windows, frontmost first.
    QList<QWidget*> frontToBack() const;

    /// A global floating window: a tool window that stays on top of every other window.
    static bool isGlobalFloater(const QWidget* window);

signals:
    void windowShown(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowOrder(QObject* parent);
    void raiseToFront(QWidget* window);

    QList<QPointer<QWidget>> m_order;
};
