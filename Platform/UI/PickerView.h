#pragma once
#include <memory>
#include <string>
#include <vector>
#include "UI/View.h"

// A wheel of text rows per component, the selected row of each in the middle
// band. The data source gives the counts and the delegate the titles; both
// are held weakly. A tap on a row above or below the band turns the wheel to
// it, as a settled turn does on the phone: the row is selected and the
// delegate told. selectRow() from code tells nobody.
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

    void touchesEnded(const Touch& touch) override;

protected:
    explicit PickerView(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    friend class DriverAccess;

    void loadIfNeeded();
    // The user turns the wheel to `row`: selects it and tells the delegate.
    void selectRowByUser(long row, long component);

    std::weak_ptr<PickerViewDataSource> m_dataSource;
    std::weak_ptr<PickerViewDelegate> m_delegate;
    std::vector<long> m_rowCounts;
    std::vector<long> m_selected;
    bool m_needsLoad = true;
};

} // namespace ui
