/*
 * Lays out the window and keeps its widgets in step with one loaded document. Choosing a row loads
 * that file into document_, picks the canvas or the text page, refills the variant list and ends
 * in OnVariantChanged, which hands the canvas its variant and blend. The canvas holds a pointer to
 * document_ itself, so it is detached before the document is replaced. Widgets are reset under
 * signal blockers, and the handler is then called once by hand.
 */
#include "app/qt/preview_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/dialogs/preview_choices.h"
#include "app/qt/brix_icon.h"
#include "app/qt/preview_canvas.h"

namespace brix::gui {
namespace {

// The slider's range, and the divisor that turns its position into a blend: position 25 gives
// 0.25, position 100 the variant in full.
constexpr int kBlendSteps = 100;

}  // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("previewWindow"));
  setWindowTitle(QStringLiteral("Brix Preview"));
  setWindowIcon(BrixIcon());

  fileList_ = new QListWidget(this);
  fileList_->setObjectName(QStringLiteral("previewFiles"));
  variantLabel_ = new QLabel(QStringLiteral("Variants:"), this);
  variantList_ = new QListWidget(this);
  variantList_->setObjectName(QStringLiteral("previewVariants"));
  blendLabel_ = new QLabel(QStringLiteral("Base to variant:"), this);
  blendSlider_ = new QSlider(Qt::Horizontal, this);
  blendSlider_->setObjectName(QStringLiteral("previewBlend"));
  blendSlider_->setRange(0, kBlendSteps);
  blendSlider_->setValue(kBlendSteps);

  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(QStringLiteral("Files of the last run:"), this));
  side->addWidget(fileList_, 3);
  side->addWidget(variantLabel_);
  side->addWidget(variantList_, 2);
  side->addWidget(blendLabel_);
  side->addWidget(blendSlider_);

  canvas_ = new PreviewCanvas(this);
  textView_ = new QPlainTextEdit(this);
  textView_->setObjectName(QStringLiteral("previewText"));
  textView_->setReadOnly(true);
  textView_->setLineWrapMode(QPlainTextEdit::NoWrap);
  textView_->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
  pages_ = new QStackedWidget(this);
  pages_->addWidget(canvas_);
  pages_->addWidget(textView_);

  // A UNI or .Furn is drawn assembled, its text one tab away.
  assemblyTabs_ = new QTabBar(this);
  assemblyTabs_->setObjectName(QStringLiteral("previewAssemblyTabs"));
  assemblyTabs_->addTab(QStringLiteral("Assembled"));
  assemblyTabs_->addTab(QStringLiteral("Text"));
  auto* shown = new QVBoxLayout;
  shown->addWidget(assemblyTabs_);
  shown->addWidget(pages_, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(side, 1);
  layout->addLayout(shown, 4);

  // Connected only after the slider has its value and the tabs are added, so that building the
  // window runs none of these handlers.
  connect(fileList_, &QListWidget::currentRowChanged, this, &PreviewWindow::OnFileSelected);
  connect(variantList_, &QListWidget::currentRowChanged, this, &PreviewWindow::OnVariantChanged);
  // The slider's new value is dropped here: OnVariantChanged takes no argument and reads both the
  // list and the slider itself.
  connect(blendSlider_, &QSlider::valueChanged, this, &PreviewWindow::OnVariantChanged);
  connect(assemblyTabs_, &QTabBar::currentChanged, this, [this](int tab) {
    // For other kinds of document the page is chosen by OnFileSelected alone.
    if (document_.kind == preview::DocumentKind::Assembly)
      pages_->setCurrentWidget(tab == 1 ? static_cast<QWidget*>(textView_) : canvas_);
  });
  resize(960, 640);
  // Row -1 stands for no file: it loads an empty document and leaves the canvas page in front.
  OnFileSelected(-1);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::SetFiles(const std::vector<std::string>& paths) {
  const int row = fileList_->currentRow();
  // Copied, not referenced, because files_ is replaced on the next line.
  const std::string selected = row >= 0 && static_cast<std::size_t>(row) < files_.size() ? files_[row] : std::string();
  files_ = paths;
  // Row 0 unless the old path is found again, -1 for an empty list. With b selected, the paths a,
  // b, c keep row 1, while a, c fall back to row 0. Of equal paths the last one wins.
  int keep = files_.empty() ? -1 : 0;
  for (std::size_t i = 0; i < files_.size(); ++i)
    if (!selected.empty() && files_[i] == selected) keep = static_cast<int>(i);
  {
    // Clearing the list and setting its row would otherwise emit currentRowChanged and load
    // documents in between.
    const QSignalBlocker quiet(fileList_);
    fileList_->clear();
    for (const std::string& path : files_) {
      auto* item = new QListWidgetItem(QFileInfo(QString::fromStdString(path)).fileName(), fileList_);
      // The row shows the bare file name; the tool tip tells files of the same name in different
      // folders apart.
      item->setToolTip(QString::fromStdString(path));
    }
    fileList_->setCurrentRow(keep);
  }
  // Read again even when the same file stays selected: the run rewrote it.
  OnFileSelected(keep);
}

void PreviewWindow::OnFileSelected(int row) {
  // The assignments below overwrite the document that the canvas may still point to.
  canvas_->SetDocument(nullptr);
  if (row >= 0 && static_cast<std::size_t>(row) < files_.size()) {
    document_ = preview::LoadPreviewDocument(files_[static_cast<std::size_t>(row)]);
  } else {
    document_ = preview::PreviewDocument{};
  }
  const PreviewChoices choices = ChoosePreview(document_, row >= 0);
  const QString text = QString::fromUtf8(choices.text.data(), static_cast<qsizetype>(choices.text.size()));
  {
    // The tab handler would already see the new document's kind and could switch the page before
    // it is chosen below.
    const QSignalBlocker quietTabs(assemblyTabs_);
    assemblyTabs_->setCurrentIndex(0);
  }
  assemblyTabs_->setVisible(choices.assembled);
  // An assembled document gets its text now, so that the Text tab has it ready while the picture
  // is in front.
  if (choices.assembled) textView_->setPlainText(text);
  if (choices.drawn) {
    canvas_->SetDocument(&document_);
    pages_->setCurrentWidget(canvas_);
  } else {
    textView_->setPlainText(text);
    pages_->setCurrentWidget(row >= 0 ? static_cast<QWidget*>(textView_) : canvas_);
  }

  const bool hasVariants = choices.variants;
  {
    // Clearing, filling and resetting would each call OnVariantChanged on a half-filled list; it
    // runs once at the end instead.
    const QSignalBlocker quietList(variantList_);
    const QSignalBlocker quietSlider(blendSlider_);
    variantList_->clear();
    if (hasVariants) {
      new QListWidgetItem(QStringLiteral("(base)"), variantList_);
      for (const SrfVariant& variant : document_.variants)
        new QListWidgetItem(QString::fromStdString(variant.name), variantList_);
      variantList_->setCurrentRow(0);
    }
    blendSlider_->setValue(kBlendSteps);
  }
  for (QWidget* widget : {static_cast<QWidget*>(variantLabel_), static_cast<QWidget*>(variantList_),
                          static_cast<QWidget*>(blendLabel_), static_cast<QWidget*>(blendSlider_)})
    widget->setVisible(hasVariants);
  OnVariantChanged();
}

void PreviewWindow::OnVariantChanged() {
  // Row 0 is the base; row k the variant k - 1.
  const int row = variantList_->currentRow();
  preview::VariantChoice choice;
  // Row 3 gives index 2. A list without variants is empty, its row is -1 and the index -2:
  // negative like the base's -1, so the slider is disabled for both.
  choice.index = row - 1;
  choice.blend = static_cast<float>(blendSlider_->value()) / static_cast<float>(kBlendSteps);
  blendSlider_->setEnabled(choice.index >= 0);
  canvas_->SetVariant(choice);
}

}  // namespace brix::gui
