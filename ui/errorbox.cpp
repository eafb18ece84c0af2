/*
 * Shows Windows-1251 error text in a modal critical box titled with the application name.
 */
#include "ui/errorbox.h"

#include "ui/text.h"

#include <QApplication>
#include <QMessageBox>

namespace zel {

void ErrorBox::Show(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), FromCp1251(text), QMessageBox::Ok);
    box.exec();
}

} // namespace zel
