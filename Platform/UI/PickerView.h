#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "UI/View.h"

// A wheel of text rows per component, the selected row of each in the middle
// band. The data source gives the counts and the delegate the titles; both
// are held weakly. A person turns a wheel in two ways, each ending as a
// settled turn does on the phone, with the row selected and the delegate told:
//   - a drag: the wheel follows the finger (no further than its first and
//     last rows) and, when the finger lifts, settles on the row nearest the band;
//   - a tap on a row above or below the band turns the wheel to that row.
// selectRow() from code tells nobody.
namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(PickerView& pickerView) = 0;
    virtual long numberOfRowsInComponent(PickerView& pickerView, long component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string titleForRow(PickerView&, long /*row*/, long /*component*/) { return {}; }
    virtual void didSelectRow(PickerView&, long /*row*/, long /*component*/) {}
};

class PickerView : public View {
public:
    static constexpr double kRowHeight = 36;

    static std::shared_ptr<PickerView> create(const gfx::Rect& frame = {});

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    // Asks the data source again; selections beyond the new counts go back to the first row.
    void reloadAllComponents();
    long numberOfComponents();
    long numberOfRowsInComponent(long component);
    // -1 for a component without rows (or no such component).
    long selectedRowInComponent(long component);
    // A row that does not exist is logged and ignored.
    void selectRow(long row, long component, bool animated = false);
    // The title shown for a row (the delegate's).
    std::string titleForRow(long row, long component);

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    explicit PickerView(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    friend class DriverAccess;

    // A finger on one wheel: where it went down and how far the wheel has
    // followed it (down is positive).
    struct Turn {
        long component = 0;
        double startY = 0;
        double offset = 0;
        bool dragging = false;
    };

    void loadIfNeeded();
    long componentAt(double x);
    // The user turns the wheel to `row`: selects it and tells the delegate.
    void selectRowByUser(long row, long component);
    // How far the wheel of `component` is turned away from its selected row.
    double turnOffset(long component) const;

    std::optional<Turn> m_turn;
    std::weak_ptr<PickerViewDataSource> m_dataSource;
    std::weak_ptr<PickerViewDelegate> m_delegate;
    std::vector<long> m_rowCounts;
    std::vector<long> m_selected;
    bool m_needsLoad = true;
};

} // namespace ui
