// The button style designer: the editor's modal window "Custom Button Style"
// in which an author builds a custom button style (three 32 x 32 frames for
// the normal, highlighted and pressed states, three grey masks for photo
// styles, the caption font, alignment, colours and shadow, a proposed entrance
// animation and a name) and saves it as a button style file into the
// "buttons" folder, from which the main window's Button Style list offers it.
// A live sample button over a sample photo shows the result; it reacts to the
// mouse as a menu button does.
//
// The window is created anew at every opening (so it always starts from the
// built-in defaults) and shown modally by OpenButtonStyleDesigner; after it
// closes, the opener reloads the custom button styles and shows tip 18.
// Every control carries a fixed object name (its field's name), so code and
// tests find it by name. The pixel work of the sample lives in SampleButton.
#pragma once

#include "editor/dialogs/FontBoxes.h"
#include "editor/dialogs/SaveFlow.h"
#include "editor/render/SampleButton.h"
#include "editor/render/SkinText.h"
#include "editor/shared/Controls.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;

namespace Editor {

// What the designer takes from the main window that opens it: the window's
// tool bar glyphs by index, and the colour bar painted on its colour glyphs
// (Which 3 glyph 43, 4 glyph 44) for the colour chosen.
struct DesignerHooks {
    std::function<QImage(int index)> Glyph;
    std::function<void(quint32 colour, qint32 which)> SetBoxColor;
};

} // namespace Editor

class ButtonStyleDesigner : public QDialog {
    Q_OBJECT
public:
    // FormCreate: builds the window, takes the built-in defaults, fills the
    // font and size lists and creates the "buttons" folder when missing.
    // `owner` is the main window (the designer stands above it and shows its
    // first-use tips), `hooks` its glyphs; both may be empty (tests).
    explicit ButtonStyleDesigner(QWidget* owner = nullptr, const Editor::DesignerHooks& hooks = {});
    ~ButtonStyleDesigner() override;

    // ---- Fields of the designer ---------------------------------------------
    QString LastImageDir;        // folder of the last picture loaded into a cell
    qint32 SelectedFrame = 1;    // row (1..3) the picture tools act on
    qint32 NudgeLeft = 14;       // caption inset of the sample
    qint32 NudgeTop = -1;        // caption offset of the sample
    QString FileName;            // the style's file name, '' for none
    QString Folder;              // its folder, with a trailing separator
    quint8 HasFile = 0;          // the style was opened from a file
    quint8 Modified = 0;         // unsaved changes
    qint32 RedrawCountdown = -1; // ticks of Timer1 until the sample is redrawn; -1 idle
    qint32 RedrawDelay = 2;      // what an edit puts into RedrawCountdown
    // [1..3] BtnImg01..03, [4..6] MskImg01..03, [7] Image1 (the text canvas).
    std::array<Editor::PictureControl*, 8> FrameImages{};
    // [1..7] the pictures of FrameImages at creation (the built-in defaults).
    std::array<QImage, 8> DefaultFrames;
    // 0..2 the sliced sample per state, 3..5 the captioned sample per state.
    SampleButton::SamplePictures Samples;
    std::array<QLabel*, 4> FrameLabels{}; // [1..3] lblbtn01..03
    qint32 ShadowDepth = 1;               // caption shadow offset 0..5
    QImage PhotoBackground;               // the sample photo, 32-bit

    // ---- Controls ---------------------------------------------------------------
    QMenuBar* MainMenu1 = nullptr;
    QWidget* Client = nullptr; // the 521 x 389 client area below the menu bar
    QToolBar* ToolBar2 = nullptr;
    QToolButton *ToolButton16 = nullptr, *ToolButton13 = nullptr, *ToolButton14 = nullptr,
                *ToolButton29 = nullptr, *ToolButton30 = nullptr, *ToolButton7 = nullptr,
                *ToolButton12 = nullptr, *ToolButton32 = nullptr, *ToolButton9 = nullptr,
                *ToolButton10 = nullptr, *ToolButton11 = nullptr, *ToolButton2 = nullptr,
                *ToolButton5 = nullptr, *ToolButton6 = nullptr, *ToolButton33 = nullptr,
                *ToolButton4 = nullptr;
    QLabel *Panel5 = nullptr, *Panel12 = nullptr; // "   Button", "   Mask"
    QToolBar* ToolBar3 = nullptr;
    // The font name and size boxes of TextBoxes (FontBoxes.h: the commit
    // rules the main window's text bar shares).
    QComboBox *cmbTB000 = nullptr, *cmbTB001 = nullptr;
    Editor::FontBoxes* TextBoxes = nullptr;
    QToolButton *ToolButton51 = nullptr, *ToolButton53 = nullptr, *ToolButton54 = nullptr,
                *ToolButton55 = nullptr, *ToolButton57 = nullptr, *ToolButton58 = nullptr,
                *ToolButton59 = nullptr, *ToolButton61 = nullptr, *ToolButton62 = nullptr,
                *ToolButton15 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Panel1 = nullptr; // the frame sheet
    QLabel *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
    QLineEdit* Edit1 = nullptr; // style name
    Editor::PictureControl *BtnImg01 = nullptr, *BtnImg02 = nullptr, *BtnImg03 = nullptr;
    Editor::PictureControl *MskImg01 = nullptr, *MskImg02 = nullptr, *MskImg03 = nullptr;
    std::array<QFrame*, 4> FrameOutlines{};                         // [1..3] outlines of the frames
    QFrame *Shape3 = nullptr, *Shape4 = nullptr, *Shape6 = nullptr; // outlines of the masks
    QLabel *lblbtn01 = nullptr, *lblbtn02 = nullptr, *lblbtn03 = nullptr;
    QFrame* Shape1 = nullptr; // selection bar
    QLabel* Label18 = nullptr;
    QComboBox* ComboBox3 = nullptr;           // animation
    QFrame* Panel4 = nullptr;                 // the sample area
    Editor::PictureControl* Image7 = nullptr; // the sample photo
    Editor::PictureControl* Image8 = nullptr; // the sample button
    QLabel *Label1 = nullptr, *Label6 = nullptr;
    QPushButton *Button1 = nullptr, *Command3001 = nullptr;
    // Hidden carriers.
    Editor::PictureControl *SknImg = nullptr, *SknMsk = nullptr, *Image1 = nullptr, *Image2 = nullptr,
                           *Image9 = nullptr;
    Editor::FontLabel *lblBtn = nullptr, *lblButtonShd = nullptr;
    QTimer *Timer1 = nullptr, *Timer2 = nullptr;
    // Menu items.
    QAction *NewMenu1 = nullptr, *OpenMenu1 = nullptr, *CloseMenu1 = nullptr, *SaveButton1 = nullptr,
            *SaveButtonAs1 = nullptr, *Exit1 = nullptr;
    QAction *CopyButtonImage1 = nullptr, *PasteButtonImage1 = nullptr, *CopyMask1 = nullptr,
            *PasteMask1 = nullptr;
    std::array<QAction*, 13> FontItems{}; // Format > Font
    std::array<QAction*, 6> SizeItems{};  // Format > Size
    QAction *Bold1 = nullptr, *Italic1 = nullptr, *Underline1 = nullptr, *AlignLeft1 = nullptr,
            *AlignCenter1 = nullptr, *AlignRight1 = nullptr;
    QAction *CreatingButtons1 = nullptr, *ContentsandIndex1 = nullptr;

    // ---- Routines of the designer ---------------------------------------------
    // Back to the defaults: frames, masks, file, font, nudges, alignment,
    // colours, shadow depth; clears Modified. Name, animation and the photo
    // toggle keep their values.
    void NewButtonStyle();
    // Caption alignment 0 left, 1 right, 2 centre; presses its button and
    // restarts the countdown (does not set Modified).
    void SetTextAlignment(qint32 Align);
    // Which 1: caption colour := PickedColor; 2: shadow colour := PickedColor
    // (a depth of 0 becomes 1). Restarts the countdown.
    void ApplyTextColor(qint32 Which);
    // Loads a picture chosen by the author into the selected frame (or mask,
    // turned grey), fitted to 32 x 32. A picture that cannot be read or has
    // more than 64 megapixels is refused with a message and changes nothing.
    void LoadButtonImage(bool IsMask);
    // The clipboard's picture into the selected frame or mask; nothing
    // happens without a picture on the clipboard.
    void PasteImage(bool IsMask);
    // Saves the selected frame or mask as a BMP file chosen by the author.
    void SaveImage(bool IsMask);
    static bool HasImage(const QImage& Picture);
    // Puts a picture (any size) into the selected frame or mask: fitted to
    // 32 x 32 by the editor's photo scaling, grey for a mask; sets Modified
    // and restarts the countdown. The common end of loading and pasting.
    void PutPicture(const QImage& picture, bool IsMask);
    // Joins frames and masks into SknImg / SknMsk.
    void CompileBtnSkn();
    // Redraws Samples from the strips and shows the normal state in Image8.
    void RenderSampleButton();
    // Writes the current style to Folder + FileName, which then name the
    // style (a later Save and the save question write there). Cancelled when
    // the author declined (a name the file cannot hold, an overwrite), Failed
    // when the write failed (the old file then stays whole, its message shown).
    SaveFlow::Result SaveButtonFile(const QString& FileName, const QString& Folder);
    // Reads Folder + FileName into the controls (messages for a missing,
    // foreign or damaged file).
    void OpenButtonFile(const QString& FileName, const QString& Folder);

    // ---- Commands and handlers ----------------------------------------------------
    // The save question before the style is replaced or the window closed
    // (SaveFlow::MayDiscardChanges): true to go on (saved, or the author said
    // No); Cancel, a cancelled Save As and a failed save keep the style.
    bool AskToSave();
    // Save: to the style's file, or Save As for a style without one.
    SaveFlow::Result SaveStyle();
    // Applies a font name or size typed in its box and not yet committed.
    void CommitTypedFormats();
    void ToolButton16Click();          // New Custom Button
    void ToolButton13Click();          // Open Custom Button
    void ToolButton14Click();          // Save Custom Button
    SaveFlow::Result SaveAs1Click();   // Save Button As...
    void CloseMenu1Click();    // File > Close Menu
    void BtnImg01Click(int n); // selects row n (1..3)
    void ToolButton32Click();  // photo toggle applied
    void CopyImage(bool IsMask);
    void ToolButton15Click(); // Copy Image Map
    void cmbTB000Change();
    void cmbTB001Change();
    void StyleButtonClick(); // Bold, Italic, Underline buttons
    void Nudge(int dx, int dy);
    void ToolButton51Click(); // Font Color
    void ToolButton61Click(); // Shadow Color
    void ToolButton62Click(); // Shadow Depth
    void Arial1Click(QAction* item);
    void N81Click(QAction* item);
    void ShowHelp(const QString& topic);
    void Timer1Timer();
    void Timer2Timer();
    // Starts the redraw countdown with RedrawDelay.
    void Restart() { RedrawCountdown = RedrawDelay; }

    // The folder where the designer opens and saves styles (with a trailing
    // separator); created when missing.
    static QString ButtonsFolder();

    // Which picture of Samples Image8 shows: 3 normal, 4 highlighted, 5 pressed.
    int ShownSample = 3;

    // Measures and draws the caption (Qt's fonts; tests may swap it).
    std::unique_ptr<SkinText::TextEngine> TextEngine;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
public slots:
    void reject() override;

private:
    void BuildMenus();
    void BuildToolBars();
    void BuildClient();
    void ShowSample(int index);
    void ProcessMessages();
    Editor::PictureControl* SelectedCell(bool IsMask) const;

    QWidget* owner_ = nullptr;
    Editor::DesignerHooks hooks_;
};

namespace Editor {

// Shows a new designer modally over `owner` (with fileToOpen opened in it
// when given) and returns when it closes; what Editor::ShowButtonDesigner
// holds, through which "Add New..." and Tools > "Custom Button Style..." open
// it (their callers reload the custom button styles and show tip 18).
void OpenButtonStyleDesigner(QWidget& owner, const DesignerHooks& hooks,
                             const QString& fileToOpen = QString());

// Opens a topic of the editor's help by its page name ("cstbtn" for creating
// buttons, "sorv6vxq" for the contents); installed by the help viewer's unit.
// While none is installed nothing opens.
inline std::function<void(QWidget* owner, const QString& topic)> ShowHelpTopic;

} // namespace Editor
