// The text tool bar of the main window (being built).
#include "editor/MainWindow.h"

// Defines the main window's text tool bar routines with empty bodies. Each returns at once
// whatever its arguments are, so a call changes no state, draws nothing and leaves the tool bar as
// it was.
void MainWindow::ConnectTextToolbar() {}
void MainWindow::RefreshToolbarGlyph(int) {}
void MainWindow::SetAccAlignment(quint8) {}
void MainWindow::ApplyPickedColorToMenu(qint32, bool) {}
void MainWindow::SetBoxColor(quint32, qint32) {}
void MainWindow::ToolButton37Click() {}
void MainWindow::ToolButton51Click() {}
void MainWindow::ToolButton61Click() {}
void MainWindow::ToolButton62Click() {}
void MainWindow::ToolButton53Click() {}
void MainWindow::ToolButton54Click() {}
void MainWindow::ToolButton55Click() {}
void MainWindow::ToolButton57Click() {}
void MainWindow::ToolButton58Click() {}
void MainWindow::ToolButton59Click() {}
void MainWindow::cmbTB000Change() {}
void MainWindow::cmbTB001Change() {}
