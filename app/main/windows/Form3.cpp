/*
 * Edits the program's options, and the attributes of one file or folder, on four pages stacked
 * under a tab strip. Form_Load copies the shared AppState into the controls and the Pending
 * fields; clicks change those, and Command1 (all pages) or Command3 (the page in front) writes
 * them back through the apply methods. The scroll speed and the colours skip that path and take
 * effect at once, so Command2 does not undo them. While settingControls is set, changes to the
 * controls come from the code and do not count as the user's.
 */
#include "app/main/windows/Form3.h"

#include "app/main/logic/DriveNotReadyText.h"
#include "app/main/logic/ListPatternRule.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/DriveWait.h"
#include "platform/ui/Twips.h"

#include <algorithm>
#include <cerrno>

namespace {

// One set of numbers serves both the list's attribute mask and a file's own attributes. Each is a
// separate bit, so adding the chosen ones gives the mask: read-only and archive make 1 + 32 = 33.
constexpr int ReadOnlyBit = 1;
constexpr int HiddenBit = 2;
constexpr int SystemBit = 4;
constexpr int ArchiveBit = 32;

const QString NoFileMessage = QStringLiteral("ファイルが指定されていません．");

constexpr ui::Color SelectedBack = ui::rgb(255, 255, 128);
constexpr ui::Color SelectedFore = ui::rgb(0, 0, 255);
constexpr ui::Color UnselectedBack = ui::rgb(255, 255, 192);
constexpr ui::Color UnselectedFore = ui::rgb(192, 192, 255);

// The file the attribute page names: the row's name in the folder, or the
// folder itself when no row was selected.
QString attributePathOf(const QString& folderPrefix, const QString& name)
{
    if (!name.isEmpty())
        return folderPrefix + name;
    // "C:\dir\" names the folder "C:\dir"; a drive root keeps its "\".
    const QString folder = core::withoutTrailingBackslash(folderPrefix);
    return folder.size() == 2 ? folder + u'\\' : folder;
}

// Two labels stand in for a pair of option buttons, so the colours and the border are all that
// shows which one is chosen.
void setChoiceLook(ui::Label& label, bool selected)
{
    label.setBackColor(selected ? SelectedBack : UnselectedBack);
    label.setForeColor(selected ? SelectedFore : UnselectedFore);
    label.setBorderStyle(selected ? ui::vbFixedSingleBorder : ui::vbBorderNone);
}

int checkValue(bool on) { return on ? ui::vbChecked : ui::vbUnchecked; }
bool isChecked(const ui::CheckBox& box) { return box.Value() == ui::vbChecked; }

// The outcome of an attribute change made on the drive's lane.
struct AttributesKept {
    // Starts as false, so only an explicit success from the drive counts as kept. The struct comes
    // back by value, and the job on the lane touches no field of the dialog.
    bool kept = false;
    core::Error err;
};

// The speeds the slider can show.
constexpr int SlowestScroll = 0;
// These bound both the slider and the value brought into range when page 4 opens.
// autoScrollPauseMs turns speed 0 into a pause of 153 ms and speed 10 into 20 ms.
constexpr int FastestScroll = 10;

}  // namespace

// The connected lambdas hold this, not the parameters: hooks is moved from here, and inside the
// handlers the name means the member.
Form3::Form3(AppState& state, CustomizeHooks hooks)
    : ui::Form(QStringLiteral("Form3")), state(state), hooks(std::move(hooks))
{
    TabStrip1.Click.connect([this] { TabStrip1_Click(); });
    Command1.Click.connect([this] { Command1_Click(); });
    Command2.Click.connect([this] { Command2_Click(); });
    Command3.Click.connect([this] { Command3_Click(); });
    MsgCp.Click.connect([this] { MsgCp_Click(); });
    NoMsgCp.Click.connect([this] { NoMsgCp_Click(); });
    VarietyNameText.Change.connect([this] { VarietyNameText_Change(); });
    objReadOnlyShow.Click.connect([this] { objReadOnlyShow_Click(); });
    objHideShow.Click.connect([this] { objHideShow_Click(); });
    objSystemShow.Click.connect([this] { objSystemShow_Click(); });
    objArciveShow.Click.connect([this] { objArciveShow_Click(); });
    ReadOnlyCheck.Click.connect([this] { ReadOnlyCheck_Click(); });
    HideCheck.Click.connect([this] { HideCheck_Click(); });
    SystemCheck.Click.connect([this] { SystemCheck_Click(); });
    ArkaibeCheck.Click.connect([this] { ArkaibeCheck_Click(); });
    RancherCheck.Click.connect([this] { RancherCheck_Click(); });
    RancherOnly.Click.connect([this] { RancherOnly_Click(); });
    Slider1.Change.connect([this] { Slider1_Change(); });
    ColoerCommand1.Click.connect([this] { ColoerCommand1_Click(); });
    ColerCommand2.Click.connect([this] { ColerCommand2_Click(); });
    ColorCommand3.Click.connect([this] { ColorCommand3_Click(); });
    Command4.Click.connect([this] { Command4_Click(); });
    ColorCommand5.Click.connect([this] { ColorCommand5_Click(); });
    ColorCommand6.Click.connect([this] { ColorCommand6_Click(); });
    ColorCommand8.Click.connect([this] { ColorCommand8_Click(); });
}

// ---- lifetime ----

void Form3::Form_Load()
{
    // Cleared before any box is set: the Click handlers of the boxes ticked further down fill the
    // attribute fields, and clearing them later would lose those bits.
    PendingConfirmOverwrite = false;
    PendingPattern.clear();
    PendingListAttr = {};
    PendingFileAttr = {};
    FileAttrEdited = false;

    if (hooks.setRunningOverlay)
        hooks.setRunningOverlay(true);
    // Held until the end of the load, so that filling the pattern box is not checked as typing and
    // ticking the attribute boxes does not mark the file as edited.
    settingControls = true;
    FDD_Icon.setValue(checkValue(state.FloppyFastDrag));

    const QString name = hooks.selectedRowText ? hooks.selectedRowText() : QString();
    AttributeFileName.setCaption(name);
    // Fixed for the life of the dialog. Selecting another row later does not change which file the
    // attribute page reads or writes.
    AttributePath = attributePathOf(state.CurrentFolderPrefix, name);
    AttributeEntry = readFileAttributes();  // a file that cannot be read leaves the boxes as they are

    PendingConfirmOverwrite = state.ConfirmOverwrite;
    showConfirmChoice(PendingConfirmOverwrite);
    PendingPattern = state.ListPattern;
    showPattern(PendingPattern);
    checkListAttributes();

    // The logo and launcher options are stored as the check box's own number and go in and out
    // unconverted; sound and trash are yes-or-no values and pass through checkValue.
    RogoCheck.setValue(state.ShowLogo);
    RancherCheck.setValue(state.LauncherAtStart);
    RancherOnly.setValue(state.LauncherFirst);
    SoundCheck1.setValue(checkValue(state.SoundOn));
    TrashCheck.setValue(checkValue(state.TrashEnabled));
    settingControls = false;
}

void Form3::Form_Unload(bool& cancel)
{
    (void)cancel;
    // Takes back the overlay that Form_Load switched on. cancel is left untouched, so this handler
    // never holds the dialog open.
    if (hooks.setRunningOverlay)
        hooks.setRunningOverlay(false);
}

// ---- tabs ----

void Form3::TabStrip1_Click()
{
    // Showing a page refreshes its controls from the stored state, which must not count as the
    // user's editing. Each path out of the switch clears the flag again.
    settingControls = true;
    // The numbers are 1-based and follow the order in which design() adds the tabs, so a tab moved
    // there needs its case moved here and in Command3_Click.
    switch (TabStrip1.SelectedItem().Index()) {
    case 3:
        AttributeFrame.ZOrder(0);
        // Ticks the boxes from the file as it is now, but the identity returned is only tested,
        // not stored: a later write still goes to the entry read at load.
        if (!readFileAttributes()) {
            settingControls = false;
            ui::MsgBox(NoFileMessage, ui::vbOKOnly | ui::vbCritical);
        }
        break;
    case 1:
        CopyMesode.ZOrder(0);
        // Coming back to this page starts again from the stored option, so a choice that was not
        // applied is dropped. Page 2 treats its pattern the same way.
        PendingConfirmOverwrite = state.ConfirmOverwrite;
        showConfirmChoice(PendingConfirmOverwrite);
        break;
    case 2:
        ObjFileVariety.ZOrder(0);
        PendingPattern = state.ListPattern;
        showPattern(PendingPattern);
        checkListAttributes();
        break;
    // The braces are needed: without them the jump to default would cross the initialisation of
    // speed, which C++ does not allow.
    case 4: {
        RancherCheck.setValue(state.LauncherAtStart);
        RogoCheck.setValue(state.ShowLogo);
        GeneralFrame.ZOrder(0);
        // A speed the slider cannot show (only an edited settings file holds
        // one) is brought to the nearest end, which the option then takes.
        const int speed = std::clamp(state.ScrollSpeed, SlowestScroll, FastestScroll);
        // A stored 12 becomes 10 and a stored -3 becomes 0; values from 0 to 10 pass unchanged.
        Slider1.setValue(speed);
        state.ScrollSpeed = speed;
        Label8.setCaption(QString::number(speed));
        TrashCheck.setValue(checkValue(state.TrashEnabled));
        break;
    }
    default: break;
    }
    settingControls = false;
}

// ---- buttons ----

void Form3::Command1_Click()
{
    // Only a page the user changed is written, and only to the file it
    // named when the dialog loaded.
    if (FileAttrEdited)
        applyFileAttributes();
    // These run whatever became of the attribute change: a drive that is not ready does not cost
    // the user the other options.
    applyCopyOptions();
    applyListOptions();
    applyGeneralOptions();
    // Only this button asks before sound is switched on; Command3_Click takes the box as it
    // stands.
    askForSound();
    // Last, because the methods above still read the dialog's controls.
    Unload();
}

void Form3::Command2_Click() { Unload(); }

void Form3::Command3_Click()
{
    // Only the page in front is applied and the dialog stays open, so pending changes on the other
    // pages wait.
    switch (TabStrip1.SelectedItem().Index()) {
    // Unlike Command1_Click this does not look at FileAttrEdited: pressing the button on this page
    // is request enough to write the attributes.
    case 3: applyFileAttributes(); break;
    case 1: applyCopyOptions(); break;
    case 2:
        // The pattern and the mask go into the state first, so that the refill that follows finds
        // the new ones.
        applyListOptions();
        if (hooks.drawFileList)
            hooks.drawFileList();
        ui::DoEvents();
        break;
    case 4:
        applyGeneralOptions();
        state.SoundOn = isChecked(SoundCheck1);
        break;
    default: break;
    }
}

void Form3::applyFileAttributes()
{
    // Only the entry read at load is changed, and the change holds only when
    // its drive kept it.
    core::Error err;
    // Empty when the path could not be read at load; err then keeps its start value.
    if (AttributeEntry) {
        ui::DriveWaitEnd end = ui::DriveWaitEnd::Answered;
        // Path, attributes and identity are captured as copies, because the job runs on the
        // drive's lane and may still be running there after the wait has ended.
        const auto kept = ui::askPathsDriveAndWait<AttributesKept>(
            AttributePath,
            [path = AttributePath, attributes = static_cast<uint32_t>(PendingFileAttr.sum()), entry = *AttributeEntry] {
                AttributesKept answer;
                answer.kept = core::setAttributesKept(path, attributes, entry, &answer.err);
                return answer;
            },
            &end, ui::changeWaitRules());
        // FileAttrEdited stays set here, so Command1_Click will try the change again once the
        // drive is ready.
        if (end == ui::DriveWaitEnd::NotReady) {
            ui::MsgBox(DriveNotReadyText(AttributePath));
            return;
        }
        if (!kept)
            return;  // the close box ended the wait, or the change threw
        if (kept->kept) {
            // The page and the file agree now, so Command1_Click will not write the same
            // attributes a second time.
            FileAttrEdited = false;
            return;
        }
        // Carried out of the block because the message below depends on the kind of failure.
        err = kept->err;
    }
    // Told: a link (it has no attributes of its own, and what it points at is
    // never changed through it), another file put under the name since the
    // load, a change the drive did not keep. A path that was not read at
    // load, is gone or cannot be changed is passed over without a word.
    if (err.code == core::FsError::Changed || err.sysErrno == EOPNOTSUPP)
        ui::MsgBox(NoFileMessage, ui::vbOKOnly | ui::vbCritical);
}

void Form3::applyCopyOptions()
{
    state.ConfirmOverwrite = PendingConfirmOverwrite;
    // Anything but vbUnchecked counts as on here, whereas isChecked accepts vbChecked alone.
    state.FloppyFastDrag = FDD_Icon.Value() != ui::vbUnchecked;
}

void Form3::applyListOptions()
{
    state.ListPattern = PendingPattern;
    // Replaces the whole mask instead of adding to it. An unticked box contributes 0, so hidden
    // and archive alone give 2 + 32 = 34.
    state.ListAttrMask = PendingListAttr.sum();
}

void Form3::applyGeneralOptions()
{
    state.ShowLogo = RogoCheck.Value();
    state.LauncherAtStart = RancherCheck.Value();
    state.LauncherFirst = RancherOnly.Value();
    state.TrashEnabled = isChecked(TrashCheck);
    // The main window's trash button has to change with the option, or it would go on showing the
    // old state.
    if (hooks.showTrashState)
        hooks.showTrashState(state.TrashEnabled);
}

void Form3::askForSound()
{
    // Switching sound off needs no question. With the box ticked the question comes each time,
    // even if sound was on before.
    if (!isChecked(SoundCheck1)) {
        state.SoundOn = false;
        return;
    }
    const QString question =
        QStringList{
            QStringLiteral("効果音を鳴らす場合，ウィンドウズ９５の環境によって"),
            QStringLiteral("ウインドウズがハングアップしてしまうことがあります．"),
            QStringLiteral("この場合，Ctr + Alt + Del キーを押してウインドウズ"),
            QStringLiteral("を再起動して下さい．"),
            QStringLiteral("再起動後直ちに本システムの音を鳴らさないように設定して下さい．"),
            QString(),
            QStringLiteral("音を鳴らすように設定してもよろしいですか？"),
        }
            .join(u'\r');
    // Any answer but OK leaves the sound off; the other options have been applied by then and stay
    // so.
    state.SoundOn = ui::MsgBox(question, ui::vbOKCancel | ui::vbQuestion) == ui::vbOK;
}

// ---- page 1 ----

void Form3::MsgCp_Click()
{
    // Changes the pending choice only; state.ConfirmOverwrite waits for applyCopyOptions.
    PendingConfirmOverwrite = true;
    showConfirmChoice(true);
}

void Form3::NoMsgCp_Click()
{
    PendingConfirmOverwrite = false;
    showConfirmChoice(false);
}

// Both labels are set from the one flag, so exactly one of them looks chosen.
void Form3::showConfirmChoice(bool confirm)
{
    setChoiceLook(MsgCp, confirm);
    setChoiceLook(NoMsgCp, !confirm);
}

// ---- page 2 ----

void Form3::VarietyNameText_Change()
{
    // showPattern sets the text under this flag. Without the test, putting a pattern back would be
    // taken for typing and checked again.
    if (settingControls)
        return;
    const QString text = VarietyNameText.Text();
    // PendingPattern takes only text that passes here, so after a refusal there is an earlier
    // pattern to return to, and applyListOptions needs no check of its own.
    if (isAcceptableListPattern(text)) {
        PendingPattern = text;
        return;
    }
    // Refused as it is typed: the box goes back to the last pattern it held.
    showPattern(PendingPattern);
    ui::MsgBox(QStringLiteral("表示ファイルの種類には，今のフォルダのファイル名だけを指定できます．\r"
                              "\\ / \" と改行などの制御文字は使えません．"),
               ui::vbOKOnly | ui::vbExclamation);
}

void Form3::showPattern(const QString& pattern)
{
    // Called both while the flag is already set (Form_Load, the tabs) and while it is not
    // (typing). Clearing it outright would end the caller's protection early, so the earlier value
    // is put back.
    const bool wasSetting = settingControls;
    settingControls = true;
    VarietyNameText.setText(pattern);
    settingControls = wasSetting;
}

void Form3::checkListAttributes()
{
    const std::pair<ui::CheckBox*, int> boxes[] = {{&objReadOnlyShow, ReadOnlyBit},
                                                   {&objHideShow, HiddenBit},
                                                   {&objSystemShow, SystemBit},
                                                   {&objArciveShow, ArchiveBit}};
    // Only ticks boxes: a mask of 34 ticks hidden and archive and leaves the other two as they
    // stand. PendingListAttr is not written here; it follows through the boxes' Click handlers.
    for (const auto& [box, bit] : boxes)
        if (state.ListAttrMask & bit)
            box->setValue(ui::vbChecked);
}

// The false in these four keeps the list's filter boxes from marking the file's attributes as
// edited.
void Form3::objReadOnlyShow_Click() { followBox(objReadOnlyShow, ReadOnlyBit, PendingListAttr.ReadOnly, false); }
void Form3::objHideShow_Click() { followBox(objHideShow, HiddenBit, PendingListAttr.Hidden, false); }
void Form3::objSystemShow_Click() { followBox(objSystemShow, SystemBit, PendingListAttr.System, false); }
void Form3::objArciveShow_Click() { followBox(objArciveShow, ArchiveBit, PendingListAttr.Archive, false); }

// ---- page 3 ----

std::optional<core::EntryId> Form3::readFileAttributes()
{
    // A drive that gives no answer in time shows as a path that cannot be read.
    const auto info = ui::askPathsDriveAndWait<std::optional<core::FindData>>(AttributePath, [path = AttributePath] {
                          // Two optionals are folded into one: the outer is empty when the drive
                          // gave no answer, the inner when the path could not be read. Callers see
                          // the same nothing for both.
                          return core::fileInfo(path);
                      }).value_or(std::nullopt);
    if (!info)
        return std::nullopt;
    const uint32_t attributes = info->attributes;
    const bool wasSetting = settingControls;
    // The ticks below still reach PendingFileAttr through the Click handlers, but under this flag
    // they leave FileAttrEdited alone. Otherwise merely loading the dialog would make
    // Command1_Click write to the file.
    settingControls = true;
    const std::pair<ui::CheckBox*, int> boxes[] = {
        {&ReadOnlyCheck, ReadOnlyBit}, {&HideCheck, HiddenBit}, {&SystemCheck, SystemBit}, {&ArkaibeCheck, ArchiveBit}};
    for (const auto& [box, bit] : boxes)
        if (attributes & static_cast<uint32_t>(bit))
            box->setValue(ui::vbChecked);
    settingControls = wasSetting;
    // Names the entry itself, not its path; Form_Load keeps it so that the later change can tell
    // when another file has taken the name.
    return info->id;
}

void Form3::ReadOnlyCheck_Click() { followBox(ReadOnlyCheck, ReadOnlyBit, PendingFileAttr.ReadOnly, true); }
void Form3::HideCheck_Click() { followBox(HideCheck, HiddenBit, PendingFileAttr.Hidden, true); }
void Form3::SystemCheck_Click() { followBox(SystemCheck, SystemBit, PendingFileAttr.System, true); }
void Form3::ArkaibeCheck_Click() { followBox(ArkaibeCheck, ArchiveBit, PendingFileAttr.Archive, true); }

void Form3::followBox(const ui::CheckBox& box, int bit, int& pending, bool fileAttribute)
{
    // Holds the bit's own value or 0, never a plain 1 for "on", because sum() adds the four fields
    // into a mask. A ticked hidden box gives 2.
    pending = isChecked(box) ? bit : 0;
    if (fileAttribute && !settingControls)
        FileAttrEdited = true;
}

// ---- page 4 ----

void Form3::RancherCheck_Click()
{
    // The two launcher options exclude each other and the box ticked last wins. Unticking the
    // other cannot start a loop: by then one of the two is clear, so both handlers find nothing to
    // do.
    if (isChecked(RancherCheck) && isChecked(RancherOnly))
        RancherOnly.setValue(ui::vbUnchecked);
}

void Form3::RancherOnly_Click()
{
    if (isChecked(RancherCheck) && isChecked(RancherOnly))
        RancherCheck.setValue(ui::vbUnchecked);
}

void Form3::Slider1_Change()
{
    // Goes straight into the state, without a pending copy, so the new speed holds even if the
    // dialog is closed with Command2.
    state.ScrollSpeed = Slider1.Value();
    Label8.setCaption(QString::number(Slider1.Value()));
}

void Form3::pickColor(MainColor target)
{
    // Without the hook the colour dialog opens on 0, which is black.
    const ui::Color current = hooks.backColor ? hooks.backColor(target) : 0;
    // chosen is empty when no colour was picked, and the window then keeps the one it has.
    if (const auto chosen = ui::dialogs().chooseColor(current); chosen && hooks.setBackColor)
        hooks.setBackColor(target, *chosen);
}

void Form3::ColoerCommand1_Click() { pickColor(MainColor::Form); }
void Form3::ColerCommand2_Click() { pickColor(MainColor::List); }
void Form3::ColorCommand3_Click() { pickColor(MainColor::TreeBar); }
void Form3::Command4_Click() { pickColor(MainColor::ListBar); }
void Form3::ColorCommand5_Click() { pickColor(MainColor::ToolTip); }
void Form3::ColorCommand6_Click() { pickColor(MainColor::PathBox); }

void Form3::ColorCommand8_Click()
{
    if (!hooks.setBackColor)
        return;
    // The start-up colours go through the same hook as a picked colour, so they show at once and
    // need neither Command1 nor Command3.
    hooks.setBackColor(MainColor::Form, static_cast<ui::Color>(state.DefaultColorMain));
    hooks.setBackColor(MainColor::List, static_cast<ui::Color>(state.DefaultColorList));
    hooks.setBackColor(MainColor::TreeBar, static_cast<ui::Color>(state.DefaultColorTreeBar));
    hooks.setBackColor(MainColor::ListBar, static_cast<ui::Color>(state.DefaultColorListBar));
    hooks.setBackColor(MainColor::ToolTip, static_cast<ui::Color>(state.DefaultColorToolTip));
    hooks.setBackColor(MainColor::PathBox, static_cast<ui::Color>(state.DefaultColorPathBox));
}

// ---- design ----

void Form3::design()
{
    setCaption(QStringLiteral("カスタマイズ"));
    setBorderStyle(ui::vbFixedDialog);
    setMaxButton(false);
    setMinButton(false);
    // The controls fill 6780 x 3705 twips; the frame comes on top of that,
    // or the buttons along the bottom would be cut off by the title bar.
    const QMargins frame = frameMargins();
    Move(3165, 3120, 6780 + ui::toTwips(frame.left() + frame.right()),
         3705 + ui::toTwips(frame.top() + frame.bottom()));
    setBackColor(ui::rgb(224, 224, 224));
    setFont(QStringLiteral("ＭＳ ゴシック"), 9.75, true);

    TabStrip1.Move(0, 0, 6795, 3135);
    TabStrip1.Tabs.Add(0, QString(), QStringLiteral("お好み設定"));
    TabStrip1.Tabs.Add(0, QString(), QStringLiteral("ファイルの種類"));
    TabStrip1.Tabs.Add(0, QString(), QStringLiteral("ファイルの属性"));
    TabStrip1.Tabs.Add(0, QString(), QStringLiteral("一般設定"));
    // Has to agree with the page brought to the front at the end of this method, or the tab and
    // the page would differ when the dialog opens.
    TabStrip1.setSelectedItem(1);

    // The pages, one above the other; the one in front shows, so each
    // paints its whole face.
    CopyMesode.Move(108, 360, 6615, 2745);
    ObjFileVariety.Move(90, 360, 6615, 2745);
    AttributeFrame.Move(90, 360, 6615, 2745);
    GeneralFrame.Move(90, 360, 6615, 2745);
    for (ui::Frame* page : {&CopyMesode, &ObjFileVariety, &AttributeFrame, &GeneralFrame})
        page->setBackColor(ui::rgb(224, 224, 224));

    // Page 1.
    Frame1.Move(120, 180, 6375, 1335);
    Frame1.setFont(QStringLiteral("ＭＳ ゴシック"), 7.5, true);
    MsgCp.Move(180, 300, 6015, 375);
    NoMsgCp.Move(180, 780, 6015, 375);
    for (ui::Label* choice : {&MsgCp, &NoMsgCp}) {
        choice->setAlignment(ui::vbCenter);
        choice->setFont(QStringLiteral("ＭＳ ゴシック"), 9.75, true);
    }
    // Looks for the time before loading; Form_Load sets both labels again from the stored option.
    setChoiceLook(MsgCp, true);
    setChoiceLook(NoMsgCp, false);
    Frame2.Move(120, 1620, 6375, 915);
    FDD_Icon.Move(120, 300, 6195, 375);
    FDD_Icon.setFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25, true);
    FDD_Icon.setForeColor(ui::rgb(0, 64, 0));
    FDD_Icon.setValue(ui::vbChecked);

    // Page 2.
    Label3.Move(120, 240, 3000, 2295);
    Label3.setWordWrap(true);
    Label3.setForeColor(ui::rgb(0, 0, 128));
    Label3.setCaption(QStringLiteral("表示するファイルの種類を指定します．"
                                     "*.* と指定すると全てのファイルを表示し，*.BMP のように指定すると"
                                     "拡張子が BMP のファイルだけを表示します．"));
    Label4.Move(3360, 240, 2295, 255);
    VarietyNameText.Move(3360, 540, 2295, 435);
    VarietyNameText.setAlignment(ui::vbCenter);
    VarietyNameText.setFont(QStringLiteral("ＭＳ ゴシック"), 12, true);
    VarietyNameText.setBackColor(ui::rgb(255, 255, 192));
    VarietyNameText.setText(QStringLiteral("*.*"));
    Label5.Move(3360, 1080, 2295, 255);
    int top = 1380;
    // Four boxes 330 apart start at 1380; the last stands at 2370 and ends at 2655, just inside
    // the page's height of 2745.
    for (ui::CheckBox* box : {&objHideShow, &objReadOnlyShow, &objSystemShow, &objArciveShow}) {
        box->Move(3480, top, 2775, 285);
        box->setForeColor(ui::rgb(255, 0, 0));
        top += 330;
    }

    // Page 3.
    Label2.Move(120, 300, 1035, 285);
    AttributeFileName.Move(1200, 300, 4995, 285);
    AttributeFileName.setBackColor(ui::rgb(255, 255, 192));
    AttributeFileName.setBorderStyle(ui::vbFixedSingleBorder);
    // A lighter face than the form's, and the room up to the check boxes
    // and the frame's foot: the warning must fit its label whole.
    Label1.Move(120, 600, 3420, 2100);
    Label1.setFont(QStringLiteral("ＭＳ ゴシック"), 9);
    Label1.setWordWrap(true);
    Label1.setForeColor(ui::rgb(255, 0, 0));
    Label1.setCaption(QStringLiteral(
        "ここでは，ファイルの属性を設定します．　　　　　　　　　　　通常は設定することはありませんが，"
        "特に設定が必要とされる場合に限り設定して下さい．　　　　システムによっては，属性を変更してしまうと"
        "扱えなくなるファイルがありますので変更の際は注意が必要です．"));
    top = 780;
    // Rows 420 apart from 780 on, so the last box stands at 2040 and ends at 2340.
    for (ui::CheckBox* box : {&HideCheck, &ReadOnlyCheck, &SystemCheck, &ArkaibeCheck}) {
        box->Move(3600, top, 2775, 300);
        top += 420;
    }

    // Page 4.
    top = 300;
    // Five rows 300 apart, the last at 1500 and ending at 1785. A sixth would run into Label6 at
    // 1860.
    for (ui::CheckBox* box : {&RancherCheck, &RancherOnly, &TrashCheck, &RogoCheck, &SoundCheck1}) {
        box->Move(330, top, 3615, 285);
        top += 300;
    }
    TrashCheck.setForeColor(ui::rgb(255, 0, 0));
    TrashCheck.setValue(ui::vbChecked);
    RogoCheck.setValue(ui::vbChecked);
    SoundCheck1.setValue(ui::vbChecked);
    Label6.Move(330, 1860, 1800, 255);
    Slider1.Move(330, 2100, 2655, 315);
    // The same limits that TabStrip1_Click clamps to, so a speed it passes on is one the slider
    // can show.
    Slider1.setMin(SlowestScroll);
    Slider1.setMax(FastestScroll);
    Label7.Move(330, 2430, 2655, 255);
    Label8.Move(3060, 2100, 285, 285);
    Label8.setBackColor(ui::rgb(255, 255, 255));
    Label8.setBorderStyle(ui::vbFixedSingleBorder);
    Label8.setAlignment(ui::vbCenter);
    Picture1.Move(4020, 240, 2475, 2415);
    Picture1.setBackColor(ui::rgb(128, 128, 128));
    top = 60;
    // Seven buttons 330 apart: the last stands at 2040 and ends at 2355, within Picture1's height
    // of 2415. An eighth would end at 2685.
    for (ui::CommandButton* button :
         {&ColoerCommand1, &ColerCommand2, &ColorCommand3, &Command4, &ColorCommand5, &ColorCommand6, &ColorCommand8}) {
        button->Move(90, top, 2235, 315);
        top += 330;
    }

    // The four pages overlap, so the first one has to be raised explicitly.
    CopyMesode.ZOrder(0);

    Command1.Move(900, 3240, 1515, 345);
    Command2.Move(2700, 3240, 1605, 345);
    // Makes the Esc key act as this button, which closes the dialog without applying anything.
    Command2.setCancel(true);
    Command3.Move(4560, 3240, 1605, 345);
}
