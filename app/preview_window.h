#pragma once
// The print-preview window. For now it lists the words of the request; the composed pages
// come later, behind the same constructor.

#include "copybook/print_request.h"

#include <QWidget>

namespace hemo {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(PrintRequest request, QWidget *parent = nullptr);

    const PrintRequest &request() const { return request_; }

private:
    PrintRequest request_;
};

}  // namespace hemo
