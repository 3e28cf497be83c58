// The editor's main window MainWindow and the editor-wide globals of namespace Editor.
// The window is the author's whole workspace: the design surface that shows
// the menu as it will look (background picture, texts, minimise/close box and
// the 34 button picture controls ImgBtn000..ImgBtn033), the five property
// palettes on the left, the main and text tool bars, the main menu and two
// pop-up menus. It owns the open document Doc and every picture of it; the
// menu-wide properties live in its controls (the title in Edit1, the style in
// ComboBox1, the menu colour in Panel5, ...), so the menu file routines, the
// renderer and the edit handlers read and set those controls directly.
//
// Every control carries a fixed object name (its field's name), so code and
// tests find it by name. State fields and controls are public: the window's
// code is spread over several files (MainWindow.cpp and the files named in its sections) and over the
// editor's other units, which use them under these names. The window runs on the one user-interface thread;
// re-entry is guarded by the flags EditorBusy, Updating, Loading, InUndo and the idle state -1 of
// RedrawCountdown.
//
// Handlers: a check box's or radio button's click handler is connected to
// toggled(), which also fires when code changes the state (code that checks
// "Auto Adjust" runs its handler as a click would). Selection handlers of the
// lists use activated(), which fires for the author's choice only; code that
// sets a list's item index calls the handler itself when it should run.
#pragma once

#include "editor/dialogs/FontBoxes.h"
#include "editor/dialogs/PickerTarget.h"
#include "editor/dialogs/PictureChoice.h"
#include "editor/dialogs/SaveFlow.h"
#include "editor/render/SkinText.h"
#include "editor/render/Styles.h"
#include "editor/shared/Controls.h"
#include "editor/shared/EditorState.h"
#include "menudoc/BmpArray.h"
#include "menudoc/MenuModel.h"
#include "menudoc/SafeFile.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

class AnimationPreview;
struct CommandFields;
class MainWindow;

namespace Editor {

// ---- The main window's globals (MainWindow.cpp) --------------------------------
// Set once each where noted; ResetEditorGlobals gives them and the editor-wide
// state (editor/shared/EditorState.h) their start values.

inline MainWindow* Form1 = nullptr; // the one main window
// Opens the colour picker window without waiting, its top-left corner at the
// screen point topLeft, for the ColorTarget and PickedColor already set; the
// picker applies its choice itself. Installed when the text tool bar is
// connected (ShowColorPickerAt of editor/dialogs/ColorPicker.h); while none is
// installed nothing opens.
inline std::function<void(MainWindow* owner, const QPoint& topLeft)> ShowColorPicker;

// Gives every global above and the editor-wide state their start values (a
// fresh editor run; tests).
void ResetEditorGlobals();

// ---- Settings file (SettingsFile.cpp) ----------------------------------------
// The program file the settings file is named after; empty: the running
// executable. ResetEditorGlobals leaves it alone (tests point it into a
// scratch folder so runs never share a settings file).
inline QString ProgramFile;
// The settings file: the program's path plus ".ini" where its folder can be
// written, else the same name under $XDG_CONFIG_HOME/Quorlin Studio/.
QString SettingsFilePath();
// The defaults of the settings values that have one (colours, folders,
// palettes 3 and 5 open, the carried values, the gradient position).
void SetSettingsDefaults();
// Reads the settings file at path into the globals and onePaletteAtATime.
// False, changing nothing, when there is no such file; otherwise every value
// takes its default first (tips not dismissed, low-quality scaling, the option
// off included), then every line that holds a usable value (lines 1..43 only).
bool ReadSettingsFile(const QString& path, quint8& onePaletteAtATime);
// The file's text: the 43 lines, each ended by CR LF, then one empty line.
QByteArray SettingsText(quint8 onePaletteAtATime);

// ---- Menu file names (MenuFileIO.cpp) -------------------------------------------
// The Save As name rule: a chosen path that does not end in exactly ".qmf"
// loses its file name's first "." and what follows (a dot in a folder name
// stays), then gets ".qmf": "menu" and "menu.txt" give "menu.qmf", and so does
// "menu.QMF"; "test.old.qmf" stays. Both "\\" and "/" separate folders.
QString SaveAsFileName(const QString& chosen);

// ---- Style list positions ----------------------------------------------------
// The three fonts, title position and animation of one Menu Style list
// position (the style's "labels": font name, size, style and alignment; the
// title label's Left and Top; the animation label's Caption).
struct StyleLabel {
    FontInfo Font;
    qint32 Left = 0;
    qint32 Top = 0;
    QString Caption;
};

} // namespace Editor

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window's controls and runs FormCreate. `menuArgument` is the
    // first command-line argument (the menu file to open), or empty. The
    // deferred start-up (Timer3Timer) runs 10 ms after the event loop starts.
    explicit MainWindow(const QString& menuArgument = QString(), QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- Private state of the window ---------------------------------------
    quint8 Loading = 0;             // a menu file is being read; blocks undo snapshots
    quint8 InUndo = 0;              // an undo or redo step reloads a snapshot
    quint64 UndoSnapshotsTaken = 0; // counts UndoMake's snapshots, so a step since a render is seen
    qint32 RedoDepthBeforeStep = 0; // the redo stack the newest step cleared, kept if it is taken back
    std::array<qint32, 31> RedoClearedBy{}; // [1..30] the redo stack each undo step cleared
    quint64 UndoHistoryMoves = 0;   // counts steps taken, undone, redone or taken back
    // The control (a bar, the animation list) whose entry took the newest
    // step, and UndoHistoryMoves then: its changes belong to that step until
    // something else moves the history.
    const QObject* EnteredControl = nullptr;
    quint64 EnteredControlAt = 0;
    quint8 ReadingMenu = 0; // BinMenuOpen is reading a menu or snapshot; BinMenuSave refuses meanwhile
    int PaletteWidth =
        217;               // the palettes' width: 217, or more where a caption needs it at the desktop's font
    quint8 Updating = 0;   // code fills controls; field change handlers stay silent
    quint8 AspectSync = 0; // the width and height bars follow each other
    quint8 OnePaletteAtATime = 0;
    quint8 UsingCustomButtons = 0;
    qint32 LastTextBoxVisibility = 0; // visibility last applied to the photo mask
    qint32 LastTitleBoxVisibility = 0;
    Styles::StyleIdTable StyleIdToIndex{}; // style id 0..50 -> Menu Style list position
    quint8 SaveCancelled = 0;              // the last Save As dialog was cancelled
    quint8 SaveDeclined = 0;               // the last save was declined at its code page warning
    quint8 ApplyingStyle = 0;              // a style is being applied; recolouring waits
    quint8 Modified = 0;                   // unsaved changes
    // What the menu stored when it was last saved or opened (StoredState);
    // empty when there is no such state (a new menu made by New).
    QByteArray SavedState;
    // Set while one command takes a single undo step for several changes
    // (the copy to "My Background"): the steps of its parts are not taken.
    quint8 StepTaken = 0;
    // The Menu Style list position whose style the document holds: the list
    // itself has already moved when its handler runs.
    int AppliedStyle = -1;
    // The same for the Button Style list.
    int AppliedButtonStyle = 0;
    // The title and the default text as the menu stores them: the fields
    // have already changed when their handlers run, and the undo step of a
    // change is taken with the values before it.
    QString StoredTitle, StoredText;
    // The text field whose typing the newest undo step holds, and
    // UndoHistoryMoves then: further typing in it belongs to that step until
    // the author leaves the field or the history moves.
    const QObject* TypingField = nullptr;
    quint64 TypingAt = 0;
    // What the newest step saved, and UndoHistoryMoves then.
    QByteArray NewestStepState;
    quint64 NewestStepAt = 0;
    qint32 RedrawCountdown = -1;                     // ticks left until the countdown render; -1 idle
    qint32 RedrawDelay = 0;                          // what an edit puts into RedrawCountdown (10)
    std::array<QAction*, 20> MenuNameItems{};        // mnuMenuName000..019
    std::array<QRadioButton*, 11> PositionOptions{}; // Option1000..1010 by placement number
    MenuDocument Doc;                                // the open document
    std::array<CustomButtonStyle, 31> CustomButtons; // [1..30] loaded custom button styles
    QImage PhotoBitmap;                              // the background photo of a photo style, 32-bit
    // The photos this menu has shown, by path, since it was opened: an undo
    // step or a failed open puts a photo back from here rather than from its
    // file, which may have moved or changed meanwhile (SetPhoto, KeptPhoto).
    QHash<QString, QImage> KeptPhotos;
    quint8 PhotoStyle = 0;                           // the current style is a photo style
    BmpArrays::BmpArray TemplateArray;               // current style template, recoloured
    BmpArrays::BmpArray MaskArray;                   // current style mask after FadeMask
    QImage MenuPicture;                              // the rendered menu background
    QImage ScaledPhoto; // the photo at the menu's size (photo styles), left by the last render
    // Palette arrays, [1..5] by palette number (element 0 unused).
    std::array<QFrame*, 6> PalContainers{};              // pnlPalCon001..005
    std::array<QWidget*, 6> PalBodies{};                 // pnlPalBck001..005
    std::array<Editor::PictureControl*, 6> PalBars{};    // imgPalBar001..005
    std::array<Editor::PictureControl*, 6> PalButtons{}; // imgPalBtn001..005
    std::array<Editor::PictureControl*, 6> PalShades{};  // imgPalShd001..005
    std::array<QLabel*, 6> PalCaptions{};                // lblPalCap001..005
    std::array<QLabel*, 6> PalCaptionShadows{};          // lblPalShd001..005
    std::array<QAction*, 6> ViewItems{};                 // View001..005
    // Style slots by Menu Style list position; element 31 of the pictures is
    // the custom-button canvas (sknImg999 / sknMsk999).
    std::array<QImage, 32> StyleImages;
    std::array<QImage, 32> StyleMasks;
    std::array<Editor::StyleLabel, 31> StyleTitleLabels;
    std::array<Editor::StyleLabel, 31> StyleButtonLabels;
    std::array<Editor::StyleLabel, 31> StyleTextLabels;
    std::array<Editor::StyleLabel, 31> StyleAnimLabels;

    QString HelpFile; // the application's help file (AppPath + "Quorlin Studio Help.html")
    // Measures and draws the renderer's texts (Qt's fonts; tests may swap it).
    std::unique_ptr<SkinText::TextEngine> TextEngine;
    // Number of finished renders (CreateSkin runs that drew); for diagnostics.
    int RenderCount = 0;

    // ---- Controls -------------------------------------------------------------
    // Main menu.
    QAction *New1 = nullptr, *Open1 = nullptr, *Save1 = nullptr, *SaveAs1 = nullptr,
            *CreateAutorunEXE1 = nullptr, *Exit1 = nullptr;
    QAction *Undo1 = nullptr, *Redo1 = nullptr, *Cut1 = nullptr, *Copy1 = nullptr, *Paste1 = nullptr,
            *AddButton1 = nullptr, *Delete1 = nullptr;
    QAction *HighQualityPhotoScaling1 = nullptr, *CopyButtonStyle1 = nullptr, *AddButtonStyle1 = nullptr,
            *DisableBuiltinSounds1 = nullptr, *OnePaletteVisibleataTime1 = nullptr,
            *ResetFirstUseTips1 = nullptr;
    QAction *QuorlinStudioHelp1 = nullptr, *QuorlinStudioontheWeb1 = nullptr, *SubmitOnlieFeedback1 = nullptr,
            *AboutQuorlinStudio1 = nullptr;
    // Pop-up menus: 1, 2, 4 of the text tool bar, 3 the Help drop-down, 5 the
    // menu surface, 6 the button pictures.
    QMenu *PopupMenu1 = nullptr, *PopupMenu2 = nullptr, *PopupMenu3 = nullptr, *PopupMenu4 = nullptr,
          *PopupMenu5 = nullptr, *PopupMenu6 = nullptr;
    QAction *AddButton2 = nullptr, *SaveMenu1 = nullptr, *CreateAutorunEXE2 = nullptr,
            *AnimateButtons1 = nullptr;
    QAction *AddButton3 = nullptr, *DeleteButton1 = nullptr, *MoveUp1 = nullptr, *MoveDown1 = nullptr,
            *LaunchCommandWizard1 = nullptr;
    // The Help tool button's drop-down (PopupMenu3).
    QAction *mnuMainHelp005 = nullptr, *mnuMainHelp000 = nullptr, *mnuMainHelp001 = nullptr,
            *mnuMainHelp002 = nullptr, *mnuMainHelp003 = nullptr, *mnuMainHelp004 = nullptr,
            *mnuMainHelp006 = nullptr, *mnuOnline = nullptr;

    // Main tool bar.
    QToolBar* ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr,
                *ToolButton23 = nullptr, *ToolButton5 = nullptr, *ToolButton6 = nullptr,
                *ToolButton7 = nullptr, *ToolButton9 = nullptr, *ToolButton10 = nullptr,
                *ToolButton28 = nullptr;
    // Text-formatting tool bar.
    QToolBar* ToolBar3 = nullptr;
    QToolButton* ToolButton37 = nullptr;
    // The font name and size boxes of TextBoxes (FontBoxes.h: the commit
    // rules the designer's bar shares).
    QComboBox *cmbTB000 = nullptr, *cmbTB001 = nullptr;
    Editor::FontBoxes* TextBoxes = nullptr;
    QToolButton *ToolButton51 = nullptr, *ToolButton53 = nullptr, *ToolButton54 = nullptr,
                *ToolButton55 = nullptr, *ToolButton57 = nullptr, *ToolButton58 = nullptr,
                *ToolButton59 = nullptr, *ToolButton61 = nullptr, *ToolButton62 = nullptr;

    // Palette column.
    QScrollArea* ScrollBox2 = nullptr;
    // Palette 1, Menu Description.
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    // Palette 2, Display Position.
    // Option1000..Option1010 are PositionOptions.
    QLabel* PosiLabel = nullptr;
    // Palette 3, Menu Style.
    QComboBox* ComboBox1 = nullptr; // Menu Style list
    Editor::ColorPanel *Panel5 = nullptr, *Panel6 = nullptr, *Panel7 = nullptr, *Panel8 = nullptr,
                       *Panel9 = nullptr, *Panel10 = nullptr;
    QToolButton* BitBtn9 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // Auto Adjust
    QComboBox* ComboBox3 = nullptr; // Button Animation
    QToolButton* ToolButton15 = nullptr;
    QComboBox* ComboBox2 = nullptr; // Button Style
    QScrollBar *ScrollBar6 = nullptr, *ScrollBar7 = nullptr;
    QLabel *Label23 = nullptr, *Label24 = nullptr, *Label25 = nullptr, *Label26 = nullptr;
    // Palette 4, Custom Properties.
    QPushButton* Button1 = nullptr; // Set Background Image...
    QCheckBox *CheckBox5 = nullptr, *CheckBox2 = nullptr, *CheckBox6 = nullptr;
    QScrollBar *ScrollBar1 = nullptr, *ScrollBar2 = nullptr, *ScrollBar3 = nullptr, *ScrollBar4 = nullptr,
               *ScrollBar5 = nullptr;
    QLabel *Label1 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
           *Label12 = nullptr, *Label13 = nullptr, *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr;
    // Palette 5, Button Properties.
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QPushButton* Button2 = nullptr; // Wizard >
    QLabel* Label27 = nullptr;      // Quick Info
    QPlainTextEdit* Memo2 = nullptr;
    QCheckBox *CheckBox3 = nullptr, *CheckBox4 = nullptr, *CheckBox8 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QToolButton *ToolButton29 = nullptr, *ToolButton30 = nullptr, *ToolButton32 = nullptr,
                *ToolButton33 = nullptr, *ToolButton35 = nullptr, *ToolButton36 = nullptr;

    // Design surface.
    QScrollArea* ScrollBox1 = nullptr;
    QFrame* pnlMenuShd = nullptr;
    QWidget* pnlMenuBack = nullptr;
    Editor::PictureControl* imgMenuBack = nullptr;
    Editor::SelectionShape* shpSelection = nullptr;
    Editor::FontLabel* lblMenuTxtShd = nullptr;
    Editor::FontLabel* lblMenuText = nullptr;
    Editor::PictureControl* imgTitleSel = nullptr;
    Editor::PictureControl* imgMinEx = nullptr;
    // Hidden data carriers.
    Editor::PictureControl* Image1 = nullptr; // the photo as loaded (auto-sized)
    Editor::PictureControl *Image3 = nullptr, *Image4 = nullptr, *Image8 = nullptr; // palette art
    QListWidget* FileListBox1 = nullptr; // menu files of LastMenuDir
    QListWidget* ListBox1 = nullptr;     // font popularity table
    QWidget* pnlStyleSamples = nullptr;
    Editor::FontLabel *lblTitle = nullptr, *lblAcc = nullptr, *lblBtn = nullptr, *lblTitleShd = nullptr,
                      *lblButtonShd = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    QTimer* Timer1 = nullptr; // redraw countdown, 100 ms
    QTimer* Timer3 = nullptr; // deferred start-up, 10 ms one-shot

    // ---- Window creation, start-up and close (MainWindow.cpp) -------------------------------
    // Window creation: control arrays, slot pictures, lists, defaults,
    // settings, custom button styles; arms Timer3. Leaves EditorBusy 1.
    void FormCreate();
    // The deferred start-up, once: splash, style files, first button, the
    // command-line menu or a new menu (also when the named file cannot be
    // read), the menu list, Timer1, Modified and both undo depths 0, then the
    // first-use tip when no file was named.
    void Timer3Timer();
    // The redraw countdown (every 100 ms): renders once when it runs out.
    void Timer1Timer();
    // Asks to save a modified document; false refuses the close (Cancel).
    bool FormCloseQuery();
    // Settings, pictures, undo files.
    void FormClose();
    // Lets pending paint, timer and posted events run; the author's input
    // waits until the running handler has returned.
    static void ProcessMessages();
    // The command-line menu argument given at creation.
    QString MenuArgument;
    // Moves and shrinks the window, when it is in its normal state, so that
    // it lies with its frame inside the work area of its screen.
    void FitFrameIntoWorkArea();

    // ---- Style choice and rendering (StyleSelection.cpp) ------------------------------------
    // Applies the style at the Menu Style list's position (nineteen steps).
    void ComboBox1Select();
    // Selects the title unless the style is "My Background".
    void imgTitleSelClick();
    // One full render of the menu from the document and the controls; nothing
    // while EditorBusy is set. A render asked for while one runs (from a
    // message pumped inside it) runs once more right after it.
    void CreateSkin();
    // Called by CreateSkin when the layout of the coming render would give a
    // menu picture larger than the player reads: tells the author and puts
    // back what the last render that fitted showed (the newest undo snapshot
    // when a step was taken since, else the texts typed since). False when
    // nothing can be put back (no render fitted yet since the menu was
    // opened or begun, or a file or snapshot is being read).
    // `tell`: say so (the first refusal of a render; a second one that takes
    // back a further step of the same change says nothing more).
    bool RefuseOversizedChange(bool tell = true);
    // Rebuilds the working template from the current style's picture,
    // recolours it toward the menu colour, optionally resets the text colours
    // from the key pixels, and renders.
    void ColorSkin(bool ResetFonts);
    // The recolouring without Auto Adjust (called by ColorSkin only).
    void NewColorSkin(bool ResetFonts);
    // Rebuilds MaskArray from the style's mask with the two box visibilities.
    void FadeMask();

    // ---- Undo and redo (UndoHistory.cpp) ----------------------------------------------------
    // Snapshots are menu files without pictures named UD001.und.. (undo) and
    // RD001.und.. (redo) in this editor's own private folder (UndoFolder), so
    // two editors running at once keep their histories apart.
    // Connects Undo/Redo of the Edit menu and the tool bar; once, from FormCreate.
    void ConnectUndoCommands();
    // Takes a snapshot of the document before a change: nothing while InUndo
    // or Loading is set; marks the document modified, forgets the redo stack,
    // keeps the newest 30 snapshots. The save's result is not tested.
    void UndoMake();
    // Undo: the current state becomes the newest redo snapshot and the newest
    // undo snapshot is loaded. Nothing at depth 0, while a file loads or while
    // another undo or redo step runs (InUndo).
    void UndoUndo();
    // Redo: the mirror image of UndoUndo.
    void UndoRedo();
    // Takes back the change that followed the newest undo snapshot: the
    // snapshot is loaded and dropped, and no redo step is kept. False (nothing
    // done) at depth 0, while a file loads or while an undo step runs.
    bool UndoRevert();
    // One undo step for typing in a text field (title, default text, caption,
    // command, argument, description), taken before the keystroke is
    // applied: the first change after the author entered the field, or after
    // the history moved, takes it; later keystrokes join it.
    void StepForTyping(const QObject* field);
    // Closes the typing step, so the next keystroke takes a step of its own.
    void EndTypingStep();
    // Deletes this editor's snapshots and its snapshot folder; both depths 0.
    void UndoKill();
    // This editor's snapshot folder with a trailing separator, created on
    // first use with owner-only rights; empty when it cannot be created.
    QString UndoFolder();
    void Undo1Click();
    void Redo1Click();
    void ToolButton9Click();
    void ToolButton10Click();
    // Removes the undo folders that no running editor holds (killed editors').
    static void RemoveLeftoverUndoFolders();
    SafeFile::Hold UndoHold;                // held while the folder is this editor's
    std::unique_ptr<QTemporaryDir> UndoDir; // the private snapshot folder; removed with the window
    // Records that entering `control` took its step; before a later change
    // of the control, takes a step unless that is still the newest.
    void NoteEntered(const QObject* control);
    void StepUnlessEntered(const QObject* control);

    // ---- Layout, display position and photo options (LayoutOptions.cpp) ---------------------
    // Connects the size, gap and visibility bars, the four check boxes, the
    // eleven position buttons, the menu colour panels and "High Quality Photo
    // Scaling"; once, from FormCreate.
    void ConnectLayoutControls();
    // Value labels, the photo aspect coupling of the menu size, the redraw countdown.
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();
    void ScrollBar4Change();
    void ScrollBar5Change();
    void ScrollBar6Change();
    void ScrollBar7Change();
    // One undo step when a bar takes the focus, before it moves (ScrollBar3Enter
    // serves ScrollBar3, ScrollBar6 and ScrollBar7).
    void ScrollBar1Enter();
    void ScrollBar2Enter();
    void ScrollBar3Enter();
    void ScrollBar4Enter();
    void ScrollBar5Enter();
    // "Auto Adjust", "Auto Size Menu", "Auto Size Buttons", "Use Photo Aspect Ratio".
    // Run on every change of the box's state; the undo step then records the
    // tick as it was before the change (TickedBox names the box meanwhile).
    void CheckBox1Click();
    void CheckBox5Click();
    void CheckBox6Click();
    void CheckBox2Click();
    // A display position button (Option1000..Option1010) was chosen.
    void Option1Click(QObject* Sender);
    void HighQualityPhotoScaling1Click();
    // The colour picker for the menu colour, below Panel5.
    void BitBtn9Click();
    void Panel5MouseDown();
    // A preset colour panel (Panel6..Panel10) was clicked.
    void Panel6Click(QObject* Sender);
    // Aspect arithmetic of the coupling: Trunc(position x (num / den)), the
    // ratio held as a double and the product taken exactly; den above 0.
    static int AspectPosition(int position, int num, int den);
    QCheckBox* TickedBox = nullptr; // the box whose change of state runs its handler
    // UndoMake for a check box handler: when box has just changed its state
    // (it is TickedBox), the snapshot is taken with the earlier tick.
    void UndoMakeBeforeTick(QCheckBox* box);

    // ---- New menu and the photo (DocumentCommands.cpp) --------------------------------------
    // The new-menu template.
    void NewMenu();
    // "Set Background Image..." (Open Photo).
    void Button1Click();
    // Decodes a photo file into a 32-bit picture; false (picture untouched)
    // when the file cannot be read or decoded.
    bool LoadPhotoPicture(const QString& path, QImage& picture);
    // The Open Photo dialog and decoder (PictureChoice::Choose): nothing when
    // cancelled or refused (said), and nothing of the menu changes here.
    std::optional<PictureChoice::Picture> ChoosePhoto();
    // The menu's photo becomes `photo` from `path`, kept for undo.
    void SetPhoto(const QString& path, const QImage& photo);
    // The photo this menu has shown from `path`, if it is kept.
    bool KeptPhoto(const QString& path, QImage& photo) const;
    // Only the photo in use stays kept (a menu opened: no history before it).
    void KeepOnlyPhotoInUse();

    // ---- Button list editing, selection and property edits (ButtonEditing.cpp) --------------
    // Fills the Button Properties fields from the selection.
    void ShowButtonProps();
    // Places the selection frame around the selected element and shows it.
    void SetSelectionBox();
    // "Add New Button".
    void ToolButton35Click();
    // Title edit: restarts the redraw countdown.
    void Edit1Change();
    // Default text edit: the accessory text labels follow it; restarts the
    // redraw countdown.
    void Memo1Change();
    // Connects the controls, menu items and tool buttons of the button list,
    // the selection and the property fields to their handlers; once, from
    // the constructor.
    void ConnectButtonCommands();
    // The refusal signal of the list commands (Add or Paste at 30 buttons,
    // Move Up on the first, Move Down on the last button); counted in
    // BeepCount for diagnostics.
    void Beep();
    int BeepCount = 0;
    // Design surface. Sender is a button picture control ImgBtn000..033; only
    // slots 1..Doc.ButtonCount react.
    void imgBtn2MouseDown(QWidget* Sender);
    void imgBtn2Click(QWidget* Sender);
    void imgBtn2MouseMove(QWidget* Sender);
    void lblMenuTextClick();
    void imgMenuBackClick();
    void imgMenuBackMouseMove();
    void lblMenuTextMouseMove();
    // Previous, Next (wrapping), Delete, Move Up, Move Down.
    void ToolButton29Click();
    void ToolButton30Click();
    void ToolButton36Click();
    void ToolButton32Click();
    void ToolButton33Click();
    // Cut, Copy, Paste through the button clipboard (slot 33).
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();
    // Field handlers of the Button Properties and Menu Description palettes.
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Memo2Change();
    void Edit1Enter();
    void Edit3Enter();
    void Edit4Enter();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox7Click();
    void CheckBox8Click();
    void DisableBuiltinSounds1Click();
    // "Wizard >" and "Quick Info".
    void Button2Click();
    void Label27Click();

    // ---- Animation preview (AnimationCommands.cpp) ------------------------------------------
    // Creates the preview and connects the Button Animation list, "Animate
    // buttons now" and the surface's "Animate Buttons"; once, from FormCreate.
    void ConnectAnimationPreview();
    // Plays the list's animation on the design surface's buttons: a pending
    // redraw is rendered first; EditorBusy is set and the tool button's hint
    // emptied until the preview ends (ButtAniEnd). Nothing while EditorBusy
    // is already set by a start-up, reset or load.
    void ButtAni();
    // The preview has ended or been stopped by an edit: every button at its
    // place, EditorBusy clear, the hint back.
    void ButtAniEnd();
    void ComboBox3Enter();  // an undo step, so that a change of animation can be undone
    void ComboBox3Select(); // the author chose an animation: ButtAni unless Updating
    void ToolButton15Click();
    void AnimateButtons1Click();
    AnimationPreview* Preview = nullptr;

    // ---- Help menu and web links (HelpMenu.cpp) ---------------------------------------------
    // Connects the Help menu, the Help tool button and its drop-down, and
    // "Reset First Use Tips"; once, from FormCreate.
    void ConnectHelpCommands();
    void QuorlinStudioHelp1Click();          // F1: the help's contents
    void ShowHelpTopic(const QString& page); // the help viewer at a topic
    void OpenWebPage(const char* path);      // a page of the product's site
    void ToolButton28Click();                // the drop-down below the Help button

    // ---- The smaller windows: command wizard, splash and About, first-use tips (DialogCommands.cpp) ---
    void AboutQuorlinStudio1Click(); // the splash as a modal About box
    void ResetFirstUseTips1Click();
    void ShowSplash();              // start-up splash, shown without waiting
    void SetSplashInterval(int ms); // start the splash's closing timer
    void ShowFirstUseTip(int n);    // first-use tips
    void ShowCommandWizard();       // button command wizard, modal
    // The splash window while it is up (null once it is gone or when none was
    // made); the start-up stops waiting for SplashDone when it disappears.
    QPointer<QWidget> Splash;
    // The fields of the Button Properties palette the command wizard fills,
    // with the open menu's folder.
    CommandFields ButtonCommandFields();

    // ---- Property palettes (Palettes.cpp) ---------------------------------------------------
    // Opens palette N (1..5) when it is closed.
    void OpenPalette(int N);
    // Connects the palettes' open/close glyphs (imgPalBtn001..005), the View
    // items (View001..005), "One Palette Visible at a Time", the wheel and the
    // column's resize; once, from FormCreate.
    void ConnectPaletteCommands();
    // Tints the shading strip art (Image8) toward the desktop's colours.
    void TintPalettes();
    void TogglePalState(int N);
    void StackPalettes(int N);
    void CopyPalBtn(int N, int Pressed);
    // Fits the column's width so the palettes keep 217 pixels, with or
    // without the scroll bar (also the column's resize handler).
    void ScrollBox2Resize();
    void OnePaletteVisibleataTime1Click();
    // One wheel notch over the window or the column: the column moves 30 pixels.
    void FormMouseWheelDown();
    void FormMouseWheelUp();

    // ---- Text tool bar and colour application (TextToolbar.cpp) -----------------------------
    // The tool bar glyphs by index (16 x 16, 32-bit): 10 and 35 carry the text
    // and shadow colour bars, 27 the font availability icon, 28/29/39 its
    // templates, 43 and 44 the designer's colour glyphs.
    std::array<QImage, 45> ImageList1;
    // Tag of ToolButton37: the last font availability check (-1 rendered into
    // pictures, 0 not in the table, 10..99 its percent).
    qint32 FontAvailabilityTag = 0;
    // Connects the text tool bar's controls and its three pop-up menus; once,
    // from FormCreate.
    void ConnectTextToolbar();
    // Shows glyph `index` of ImageList1 on the tool button that carries it.
    void RefreshToolbarGlyph(int index);
    // Applies alignment 0 left, 1 right, 2 centre to the selected element.
    void SetAccAlignment(quint8 Align);
    // Applies PickedColor: Target 1 the selected element's text colour, 2 its
    // shadow colour (a missing shadow is switched on at depth 1), 3 the menu
    // colour; with MakeUndo one undo step first. Sets Modified. A colour equal
    // to the one it would replace (with the shadow already on) changes
    // nothing: no step, no render, Modified untouched.
    void ApplyPickedColorToMenu(qint32 Target, bool MakeUndo);
    // Paints Colour as a bar across the bottom four rows of a glyph: Which 1
    // the text colour glyph (10), 2 the shadow colour glyph (35), 3 glyph 43,
    // 4 glyph 44.
    void SetBoxColor(quint32 Colour, qint32 Which);
    void ToolButton37Click(); // font availability message
    void ToolButton51Click(); // text colour picker (also PopupMenu4)
    void ToolButton61Click(); // shadow colour picker (also PopupMenu1)
    void ToolButton62Click(); // shadow depth picker (also PopupMenu2)
    // The hooks through which the colour and shadow depth pickers apply a
    // choice to this window (ApplyPickedColorToMenu with an undo step, the
    // selected element's shadow depth), guarded by the window.
    Editor::PickerTarget MenuPickerTarget();
    // The selected element's shadow depth becomes D (0..5): one undo step
    // first and a render, nothing when it already has that depth.
    void SetSelectionShadowDepth(qint32 D);
    void ToolButton53Click(); // bold
    void ToolButton54Click(); // italic
    void ToolButton55Click(); // underline
    void ToolButton57Click(); // align left
    void ToolButton58Click(); // centre
    void ToolButton59Click(); // align right
    // The font name and size boxes apply what they hold once, when the author
    // commits it (Enter, leaving the box, choosing from the list, a wheel
    // step or arrow key on the focused box), with one undo step; typing alone
    // changes nothing. A commit that changes nothing takes no step; a name or
    // size the box refuses is replaced by the element's own again.
    void cmbTB000Change(); // font name
    void cmbTB001Change(); // font size
    // Commits a name or size still being typed in the text bar (the Save
    // button and the window's close take no focus from the box), so what the
    // box shows is what is asked about and saved.
    void CommitTypedFormats();
    // Makes TextBoxes on ToolBar3, acting on the selected element.
    Editor::FontBoxes* MakeTextBoxes();
    void SetToolbarFormats(Editor::FontLabel* source); // load the text tool bar from a carrier
    void CheckFontBox();                               // font availability icon

    // ---- Settings file (SettingsFile.cpp) ---------------------------------------------------
    void INILoad(); // settings file: read
    void INISave(); // settings file: write

    // ---- Menu files, document commands and the menu list (MenuFileIO.cpp) -------------------
    // The menu's stored values as one comparable block: every value a save
    // writes except the pictures and what the renderer derives from the
    // others (records 45 to 51, the shortcuts, the buttons' places).
    QByteArray StoredState() const;
    // Takes the current state as the one last saved or opened.
    void MarkSaved();
    // Modified follows the rule "what would be saved differs from what was
    // last saved or opened" (after an undo or redo step).
    void CompareWithSaved();
    void GetMenus();         // the File menu's menu list
    void ToolButton3Click(); // Save
    void SaveAs1Click();     // Save As
    // Reads a menu file into the window and renders it.
    // Returns false when nothing was read (missing or unreadable file, or
    // another opening under way), leaving the caller to build a new menu
    // instead; true also after a style file was imported (a new menu then).
    // Every way out, an exception included, leaves Loading, Updating,
    // AspectSync and EditorBusy clear and the design surface shown.
    bool BinMenuOpen(const QString& fileName, const QString& folder, bool fromUndo);
    // The one way a menu file is opened (command line, Open, the menu list):
    // BinMenuOpen, and a failure part way through (out of memory included)
    // puts back the menu the author had, its name, marks and undo history
    // too, and says which file could not be opened and why. Returns whether
    // the file was opened.
    bool OpenMenu(const QString& fileName, const QString& folder);
    // Writes the document as a menu file folder + fileName (folder ends with
    // a separator). mode is always 1 (write); askOverwrite false everywhere.
    // quiet: no toast, no caption/HasFile/Modified change, no exit-button
    // note, and no pictures (quiet forces noPictures). noPictures alone writes
    // picture count -1 and no picture records (undo snapshots). Returns true
    // when the file was written; false when the stream could not be opened
    // (a declined question) or a write failed (the old file stays whole). An
    // exception closes the stream, dropping what was written, and passes on.
    bool BinMenuSave(quint8 mode, bool askOverwrite, const QString& fileName, const QString& folder,
                     bool quiet, bool noPictures);
    // Connects New, Open, Save, Save As, Create Autorun Program, the menu list and
    // Exit (menu items, tool buttons, pop-up items); once, from FormCreate.
    void ConnectFileCommands();
    void ToolButton1Click();  // New: the save question, then NewMenu
    void ToolButton2Click();  // Open
    void ToolButton23Click(); // Create Autorun Program: the save question, then the wizard
    void Exit1Click();
    // A menu-list item (mnuMenuName000..019): opens the file behind it at once.
    void mnuMenuName000Click(QAction* item);
    // How Save and Save As ended: written, cancelled by the author (dialog or
    // declined question), or the writing failed (its message shown).
    using SaveResult = SaveFlow::Result;
    SaveResult SaveMenu();   // what ToolButton3Click runs
    SaveResult SaveMenuAs(); // what SaveAs1Click runs
    // The one question before the menu is replaced or its window closed (New,
    // Open, a menu of the File menu's list, Close, Exit, the close box):
    // SaveFlow::MayDiscardChanges with Save, or Save As for a menu without a
    // file. True to go on; Cancel, a cancelled Save As and a failed save keep
    // the menu and its undo history.
    bool AskToSaveChanges();
    // Renders a pending redraw countdown at once, so that what is saved or
    // built shows the texts as typed.
    void FlushRedraw();
    // BinMenuOpen's import of a style file (record 1 read as `signature`,
    // the stream still open): adds it to the Menu Style list, offers to keep
    // it in "styles", shows its note, and always ends in a new menu.
    void ImportStyleFile(const QString& signature, const QString& fileName, const QString& folder);

    // ---- Style files (StyleFiles.cpp) -------------------------------------------------------
    void GetStyles(); // style files of "styles"
    // Loads one style file into the next free Menu Style list position
    // (18..30). False when the file cannot be read ("Style file could not be
    // read." shown) or the list is full (nothing shown; no position beyond 30).
    bool OpenStyle(const QString& FilePath);

    // ---- Button Style list and custom button styles (ButtonStyleList.cpp) -------------------
    void LoadCustomButtons(); // custom button styles of "buttons"
    void ComboBox2Select();   // apply the Button Style list's item
    void ButtonStyleChosen(); // the author chose in the Button Style list: one undo step, then ComboBox2Select
    // Connects the Button Style list and Tools > "Custom Button Style..." and
    // "Copy Button Style..."; once, from FormCreate.
    void ConnectButtonStyleCommands();
    // Reads Folder + FileName into custom button slot Slot (1..30) and appends
    // its name to the Button Style list; false when the slot was not filled (a
    // missing file with its message, a file of another version or one that
    // cannot be opened, both silently).
    bool OpenButton(const QString& FileName, const QString& Folder, qint32 Slot);
    // Tools > "Custom Button Style..." and "Add New...": the style's own
    // buttons, the designer (Editor::ShowButtonDesigner), the list reloaded.
    void AddButtonStyle1Click();
    // Tools > "Copy Button Style...": the copy dialog, then the current style
    // applied again whatever the dialog's result.
    void CopyButtonStyle1Click();
    // The copy dialog's OK: switches to "My Background" unless it is applied,
    // then copies the button band of the built-in style with that id (0..14)
    // into its picture, with the source's mask band for a photo style and a
    // white one otherwise. Where "My Background" needs a photo and the menu
    // has none, the photo is chosen first; false (nothing changed) when none is.
    bool CopyButtonStyleToMyBackground(int builtInId);

protected:
    // ---- Window events (MainWindow.cpp) -----------------------------------------------------
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // ---- Building the controls (MainWindow.cpp) ---------------------------------------------
    void BuildMenus();
    void BuildToolBars();
    void BuildPalettes();
    void BuildPalette1(QWidget* body);
    void BuildPalette2(QWidget* body);
    void BuildPalette3(QWidget* body);
    void BuildPalette4(QWidget* body);
    void BuildPalette5(QWidget* body);
    void FitPalettesToTheirCaptions();
    void BuildSurface();
    void BuildStyleTable();

    // ---- Style application and rendering (StyleSelection.cpp) -------------------------------
    void ResetFontColours();
    void PrepareTemplate();

    bool rendering_ = false;
    bool renderAgain_ = false;
    // What the last render that fitted the player's limits was made from;
    // cleared when a menu is opened or begun (RefuseOversizedChange).
    struct FittedRender {
        bool known = false;
        quint64 snapshots = 0; // UndoSnapshotsTaken then
        int style = 0;         // the Menu Style list's position
        QString title, text;
        QStringList captions, descriptions;
        std::array<FontInfo, 3> fonts;        // title, text, buttons
        std::array<qint32, 3> shadowDepths{}; // the same order
        // What choosing a button style changes besides the caption font.
        int buttonStyle = 0; // the Button Style list's position
        quint32 buttonShadowColour = 0;
        int animation = 0; // the Button Animation list's position
        QImage photo;      // PhotoBitmap then
    } fitted_;
    // Whether the last render fitted what the player shows (FitsPlayer).
    bool lastRenderFits_ = true;
    bool closing_ = false;
};
