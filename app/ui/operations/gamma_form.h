#pragma once
// TGammaForm: the gamma list of the bottom panel, a stay-on-top tool window. Clicking a value
// puts it into the gamma field; Add puts the field's value into the list, Delete removes the
// selected one. The list is kept sorted.

#include <QDialog>

#include <functional>

class QIODevice;
class QListWidget;
class QPushButton;

namespace varnell {

class TextSource;

class TGammaForm : public QDialog {
    Q_OBJECT
public:
    using SetGamma = std::function<void(long double)>;
    using GetGamma = std::function<long double()>;

    TGammaForm(const TextSource& texts, SetGamma setGamma, GetGamma getGamma,
               QWidget* parent = nullptr);

    void LoadList(QIODevice& stream);
    void SaveList(QIODevice& stream) const;
    QStringList Texts() const;
    void SetTexts(const QStringList& texts);

    void lstGammasClick();
    void btAddClick();
    void btDeleteClick();

    QListWidget* list() const { return lstGammas; }

private:
    void selectFirst();

    SetGamma setGamma_;
    GetGamma getGamma_;
    int afterPoint_ = 2;
    QListWidget* lstGammas = nullptr;
    QPushButton* btAdd = nullptr;
    QPushButton* btDelete = nullptr;
};

} // namespace varnell
