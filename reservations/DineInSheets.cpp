/*
 * Builds the chain of dine-in steps from a typed code to a sent table request: code entry,
 * restaurant, table, party size, then a full-screen confirmation. Each sheet presents the next by
 * setting a flag of its own, and hands on the same DineInModel, so the restaurant and code found
 * first are still there at the end. Code entry and party size call the service and move on only
 * when it reports success; the two sheets between them change local state alone. The chosen table
 * is not kept in the model but passed by value from the table sheet to the persons sheet.
 */
#include "reservations/DineInSheets.h"

#include "reservations/ConfirmedReservationView.h"
#include "ui/AccountProgressOverlay.h"
#include "ui/Buttons.h"
#include "ui/PublishedBinding.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// The icon's bottom padding adds to the column's spacing of 8, so an `imageGap` of 8 puts 16
// between the icon and the next line, and a gap of 10 puts 18. The restaurant name is passed in as
// text, so a caller has to build the header again for a changed name to show.
AnyView dineInHeader(const std::string& name, double nameSize, double imageGap, bool youAreAt) {
  std::vector<AnyView> column{Image("ic_hotellocation").resizable().frame(20, 20).padding(Bottom, imageGap)};
  if (youAreAt)
    column.push_back(TextX{.text = "You’re at", .textColor = theme::darkTextColor(), .font = theme::regular(14)});
  column.push_back(AnyView(TextX{.text = name,
                                 .textColor = colors::black,
                                 .alignment = TextAlignment::Center,
                                 .font = theme::bold(nameSize)})
                       .accessibilityIdentifier("dinein.restaurant"));
  return VStack({.alignment = Center, .spacing = 8}, column);
}

// One flag drives both the look and the behaviour: when `enabled` is false the pill takes the
// muted colours and is also disabled, so `action` does not run. Callers pass the condition afresh
// each time their body is built.
AnyView pillButton(const std::string& title, double width, std::function<void()> action, const std::string& identifier,
                   bool enabled = true) {
  return AnyView(Button(AnyView(TextX{.text = title,
                                      .textColor = enabled ? colors::white : theme::darkTextColor(),
                                      .alignment = TextAlignment::Center,
                                      .font = theme::bold(16)})
                            .frame(width, 50)
                            .background(enabled ? theme::mainColor() : theme::backgroundColor())
                            .clipShape(RoundedRectangle(25, CornerStyle::Continuous)),
                        std::move(action)))
      .disabled(!enabled)
      .accessibilityIdentifier(identifier);
}

// Used by the two sheets that call the service. The progress overlay is pushed after the view,
// which places it on top in the ZStack, and it is there only while inProgress is true. The alert
// hangs on the stack as a whole and is tied to showError through a binding, so closing it can
// write the flag back and let a later failure raise it again. Its text is the message that fail
// stored before setting the flag.
AnyView dineInAlert(const AnyView& view, const std::shared_ptr<DineInModel>& model) {
  std::vector<AnyView> layers{view};
  if (*model->inProgress) layers.push_back(AccountProgressOverlay());
  return ZStack(std::move(layers))
      .alert("Yumobra", publishedBinding(model, &DineInModel::showError), {{"Ok", ButtonRole::Default, {}}},
             *model->errorMessage);
}

}  // namespace

// A single detent gives the sheet one fixed height, and a drag does not dismiss it. A step
// therefore closes through code, as the persons sheet does with its Back button. Each caller picks
// a height to suit its content: 385 for the restaurant and persons sheets, 475 for the table sheet
// with its two scrolling rows.
SheetOptions dineInSheetOptions(double height) {
  return SheetOptions{.detents = {Detent::height(height)}, .interactiveDismissDisabled = true, .cornerRadius = 25};
}

AnyView QRScannerBottomSheet::body() const {
  // The model, the flag's binding and the text state are taken into locals so that the button and
  // sheet closures can capture them by value and still work after body has returned.
  auto model = dineIn.object();
  auto next = ispresentSheet2.binding();
  // Only emptiness is tested here, so a single space is enough to enable Submit. Whether the text
  // is a table code is decided later by useCode, which answers a bad one with an alert.
  const bool hasText = !txtPostcode.get().empty();
  auto code = txtPostcode;
  AnyView column =
      VStack({.alignment = Center, .spacing = 8},
             {AnyView(TextX{.text = "Dining In?", .textColor = colors::black, .font = theme::fredoka(24)}),
              AnyView(TextX{.text = "Easily order from the app when dining in at one of our supported restaurants",
                            .textColor = theme::darkTextColor(),
                            .alignment = TextAlignment::Center,
                            .font = theme::regular(14)})
                  .frame(std::nullopt, 50),
              AnyView(TextX{.text = "Scan QR", .textColor = colors::black, .font = theme::fredoka(24)}),
              AnyView(TextField("Postcode", txtPostcode))
                  .font(theme::medium(14))
                  .foregroundColor(theme::darkTextColor())
                  .padding(Horizontal, 20)
                  .frame(std::nullopt, 50)
                  .background(theme::backgroundColor())
                  .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                  .accessibilityIdentifier("dinein.code"),
              AnyView(Button(AnyView(TextX{.text = "Submit",
                                           .textColor = hasText ? colors::white : theme::darkTextColor(),
                                           .alignment = TextAlignment::Center,
                                           .font = theme::fredoka(16)})
                                 .frame(100, 50)
                                 .background(hasText ? theme::mainColor() : theme::backgroundColor())
                                 .clipShape(RoundedRectangle(25, CornerStyle::Continuous)),
                             [model, next, code] {
                               // The text is read at the moment of the press, not when the button
                               // was built. The callback may run during this call, for a refused
                               // code, or later on the main thread, once the service has answered.
                               model->useCode(code.get(), [next](bool found) {
                                 // Nothing is needed for false, since the model has already stored
                                 // the message and raised showError, which the alert around this
                                 // sheet displays. The flag is left alone and the diner stays here
                                 // to correct the code.
                                 if (found) next.set(true);
                               });
                             }))
                  .disabled(!hasText)
                  .padding(Horizontal, 15)
                  .accessibilityIdentifier("dinein.submit")});
  // The next sheet gets the same model object, not a fresh one. A new model would have no
  // restaurant name to show and no table code, and sendRequest refuses to run without that code.
  return dineInAlert(AnyView(column.padding()), model)
      .sheet(
          next, [model] { return AnyView(TableReservationView(model)); }, dineInSheetOptions(385))
      .accessibilityIdentifier("QRScannerBottomSheet");
}

// This step makes no request, so it has neither progress overlay nor alert. It is reached after a
// successful lookup, when useCode has already stored the restaurant name that the header shows.
AnyView TableReservationView::body() const {
  auto model = dineIn.object();
  auto next = ispresentSheet3.binding();
  AnyView column = VStack({.alignment = Center, .spacing = 32},
                          {Spacer(), dineInHeader(*model->restaurantName, 17, 8, true),
                           AnyView(Button(AnyView(TextX{.text = "Continue with Table Reservation",
                                                        .textColor = colors::white,
                                                        .alignment = TextAlignment::Center,
                                                        .font = theme::bold(16)})
                                              .frame({.maxWidth = kInfinity})
                                              .frame(std::nullopt, 50)
                                              .background(theme::mainColor())
                                              .clipShape(RoundedRectangle(25, CornerStyle::Continuous)),
                                          [next] { next.set(true); }))
                               .padding(Horizontal, 30)
                               .accessibilityIdentifier("dinein.continue"),
                           Spacer()});
  // The table sheet is built with the shared model because its constructor reads the scanned table
  // number out of it to choose the first marked table.
  return AnyView(column)
      .sheet(
          next, [model] { return AnyView(RestaurantTableSelectionView(model)); }, dineInSheetOptions(475))
      .accessibilityIdentifier("TableReservationView");
}

AnyView HotelFlorSelectionView::body() const {
  // Colour, font and underline all follow `isSelection`. The view keeps no selection itself: a tap
  // just calls `onPress`, and the mark moves when the parent rebuilds its tabs.
  std::vector<AnyView> label{AnyView(TextX{.text = selectedCategory.name,
                                           .textColor = isSelection ? theme::mainColor() : theme::darkTextColor(),
                                           .font = isSelection ? theme::bold(15) : theme::medium(15)})};
  // The underline exists only on the chosen tab, which makes that tab 6 taller than the others: 4
  // of spacing and 2 of capsule. The row that holds the tabs has to align them at the top for the
  // names to stay level.
  if (isSelection) label.push_back(Capsule().fill(theme::mainColor()).frame(23, 2));
  return AnyView(Button(VStack({.alignment = Center, .spacing = 4}, label), onPress))
      .accessibilityIdentifier("dinein.floor." + selectedCategory.name);
}

AnyView TabelViewButton::body() const {
  const auto tone = isSelection ? theme::mainColor() : theme::textColor();
  // The order of the modifiers matters. The frame comes first, so the background, clip and outline
  // all cover the full 70 by 100. The rectangular content shape comes before the tap gesture, so
  // the corners cut off by the clip still take taps. The vertical padding comes after the gesture
  // and stays outside the tap area. The outline is clear instead of absent on a table that is not
  // chosen.
  return AnyView(VStack({.alignment = Center, .spacing = 8},
                        {AnyView(TextX{.text = subCategory.title, .textColor = tone, .font = theme::medium(16)}),
                         AnyView(TextX{.text = subCategory.tabelNumber, .textColor = tone, .font = theme::bold(25)})}))
      .frame(70, 100)
      .background(isSelection ? theme::darkRed() : theme::backgroundColor())
      .clipShape(RoundedRectangle(50, CornerStyle::Continuous))
      .overlay(
          RoundedRectangle(50, CornerStyle::Continuous).stroke(isSelection ? theme::mainColor() : colors::clear, 1))
      .contentShape(Rectangle())
      .onTapGesture(onPress)
      .padding(Vertical, 2)
      .accessibilityIdentifier("dinein.table." + subCategory.tabelNumber);
}

// `selection` reads `model` before `dineIn` moves from it. Members are initialised in the order
// the class declares them, whatever the order written here, so `selection` has to stay declared
// ahead of `dineIn`; the other way round, `model` would already be null when it is dereferenced.
// With no table code stored, start receives nullopt and marks the first table of the first floor.
RestaurantTableSelectionView::RestaurantTableSelectionView(std::shared_ptr<DineInModel> model)
    : selection(TableSelection::start(
          RestaurantTabelDataModel::sampleFloors(),
          *model->tableCode ? std::optional<std::string>((*model->tableCode)->tableNumber) : std::nullopt)),
      dineIn(std::move(model)) {}

// Tabs and pills are rebuilt from the current selection on each pass. A tap writes a new selection
// through the binding, and the next pass draws the marks from it, so no tab or pill has to be told
// that it lost its mark.
AnyView RestaurantTableSelectionView::body() const {
  auto model = dineIn.object();
  auto chosen = selection.binding();
  auto next = ispresentSheet4.binding();
  const auto& current = selection.get();
  std::vector<AnyView> tabs;
  for (const auto& floor : RestaurantTabelDataModel::sampleFloors()) {
    // The comparison covers the id and all the tables of the floor. It holds because the selection
    // was filled from this same static list, whose ids do not change during the run.
    const bool marked = current.selectionCat && *current.selectionCat == floor;
    tabs.push_back(AnyView(HotelFlorSelectionView(floor, marked, [chosen, floor] {
      // The selection is copied, changed and set back as a whole. Changing the copy alone would
      // have no effect on the view, and the single set makes the new floor and the possibly
      // cleared table appear together.
      auto changed = chosen.get();
      changed.chooseFloor(floor);
      chosen.set(changed);
    })));
  }
  std::vector<AnyView> pills;
  // shownTables returns a temporary vector that is gone once the loop ends, so each closure
  // captures its own copy of `table`; a reference would dangle by the time of the tap. Without a
  // chosen floor the vector is empty and the row has no pills.
  for (const auto& table : current.shownTables()) {
    const bool marked = current.selectionSub && *current.selectionSub == table;
    pills.push_back(AnyView(TabelViewButton(table, marked, [chosen, table] {
      // The selection is fetched again at the tap, so the table is set on the floor chosen by
      // then. The floor itself is left as it is, since the pills come from that floor.
      auto changed = chosen.get();
      changed.chooseTable(table);
      chosen.set(changed);
    })));
  }
  // An empty value here turns the "Select Table" button off. For example, with table 5 marked, a
  // tap on "1st Floor" clears the table, and the button stays disabled until one of tables 1 to 4
  // is tapped.
  auto table = current.selectionSub;
  AnyView column = VStack(
      {.alignment = Center, .spacing = 8},
      {dineInHeader(*model->restaurantName, 17, 8, false), AnyView(Divider()).padding(Horizontal, 20),
       AnyView(TextX{.text = "Select Table", .textColor = colors::black, .font = theme::regular(20)}),
       ScrollView(ScrollOptions{.axes = ScrollAxes::Horizontal, .showsIndicators = false},
                  // Top-aligned, so the chosen floor's marker hangs under its name instead of lifting it.
                  AnyView(HStack({.alignment = Top, .spacing = 50}, tabs)).padding(Horizontal, 20)),
       ScrollView(ScrollOptions{.axes = ScrollAxes::Horizontal, .showsIndicators = false},
                  AnyView(HStack({.spacing = 16}, pills)).padding(Horizontal, 20)),
       Spacer(),
       HStack({Spacer(),
               AnyView(pillButton(
                           "Select Table", 150, [next] { next.set(true); }, "dinein.selectTable", table.has_value()))
                   .padding(Horizontal, 20)}),
       Spacer()});
  // The persons sheet receives a copy of the table as it was when this body was built, along with
  // the shared model. A tap on another pill rebuilds the body and so renews the captured copy.
  return AnyView(column.padding(Top, 32))
      .sheet(
          next, [model, table] { return AnyView(PersonSelectionView(table, model)); }, dineInSheetOptions(385))
      .accessibilityIdentifier("RestaurantTableSelectionView");
}

// This last sheet collects the party size and sends the request. The size lives in local state,
// while progress, errors and the restaurant name come from the shared model.
AnyView PersonSelectionView::body() const {
  auto model = dineIn.object();
  auto persons = selectPerson.binding();
  auto cover = ispresentSheet5.binding();
  // Taken out here so that the Back closure can hold it. Calling it closes this sheet alone and
  // uncovers the table sheet beneath, and the model keeps its code and restaurant.
  auto dismiss = presentationMode.get();
  const auto table = selectedTable.get();
  std::vector<AnyView> tableLine{
      AnyView(TextX{.text = "Table:", .textColor = colors::black, .font = theme::medium(20)})};
  // Without a table the line is just the "Table:" label, and the element with the number's
  // identifier is not there at all.
  if (table)
    tableLine.push_back(
        AnyView(TextX{.text = tableLineNumber(table), .textColor = theme::mainColor(), .font = theme::bold(20)})
            .accessibilityIdentifier("dinein.tableNumber"));
  AnyView
      column =
          VStack(
              {.alignment = Center, .spacing = 20}, {AnyView(
                                                         VStack({.alignment = Center, .spacing = 8},
                                                                {dineInHeader(*model->restaurantName, 20, 10, false),
                                                                 AnyView(Divider()).padding(Horizontal, 20),
                                                                 HStack({.spacing = 2}, tableLine),
                                                                 AnyView(TextX{.text = "How many Persons?",
                                                                               .textColor = colors::black,
                                                                               .font = theme::regular(17)})}))
                                                         .padding(Bottom, 22),
                                                     HStack({.alignment = Center, .spacing = 16}, {AnyView(RoundedButton{.imageName = {"ic_decress"},
                                                                                                                         .backgroundColor = theme::backgroundColor(),
                                                                                                                         .size = 42,
                                                                                                                         .buttonPressed =
                                                                                                                             [persons] {
                                                                                                                               // The test keeps the button from taking the party
                                                                                                                               // below one: a count of 2 becomes 1, and at 1 a
                                                                                                                               // press changes nothing. The value comes from the
                                                                                                                               // binding at each press, so quick presses count down
                                                                                                                               // from the current number.
                                                                                                                               if (persons
                                                                                                                                       .get() >=
                                                                                                                                   2)
                                                                                                                                 persons
                                                                                                                                     .set(
                                                                                                                                         persons
                                                                                                                                             .get() -
                                                                                                                                         1);
                                                                                                                             }})
                                                                                                       .accessibilityIdentifier(
                                                                                                           "dinein."
                                                                                                           "persons."
                                                                                                           "minus"),
                                                                                                   AnyView(
                                                                                                       TextX{
                                                                                                           .text = std::to_string(selectPerson
                                                                                                                                      .get()),
                                                                                                           .textColor = theme::mainColor(),
                                                                                                           .font = theme::bold(
                                                                                                               20)})
                                                                                                       .accessibilityIdentifier(
                                                                                                           "dinein."
                                                                                                           "persons"),
                                                                                                   AnyView(
                                                                                                       RoundedButton{
                                                                                                           .imageName =
                                                                                                               {"ic_"
                                                                                                                "incree"
                                                                                                                "s"},
                                                                                                           .backgroundColor =
                                                                                                               theme::
                                                                                                                   backgroundColor(),
                                                                                                           .size = 42,
                                                                                                           .buttonPressed =
                                                                                                               [persons] {
                                                                                                                 // Reads and writes through the same binding as the
                                                                                                                 // minus button, so both work on one count: 2, plus,
                                                                                                                 // plus, minus gives 3.
                                                                                                                 persons.set(
                                                                                                                     persons
                                                                                                                         .get() +
                                                                                                                     1);
                                                                                                               }})
                                                                                                       .accessibilityIdentifier(
                                                                                                           "dinein."
                                                                                                           "persons."
                                                                                                           "plus")}),
                                                     HStack({AnyView(Button(AnyView(TextX{
                                                                                .text = "Back",
                                                                                .textColor = colors::black,
                                                                                .font = theme::bold(17)}),
                                                                            [dismiss] { dismiss(); }))
                                                                 .padding(Horizontal, 20)
                                                                 .accessibilityIdentifier("dinein.back"),
                                                             Spacer(),
                                                             AnyView(pillButton(
                                                                         "Confirm", 100,
                                                                         [model, table, persons, cover] {
                                                                           // The table was fixed when the body was built, but
                                                                           // the count is read at the press, so the request
                                                                           // carries the number last set. sendRequest raises
                                                                           // inProgress, which disables this button and puts
                                                                           // the overlay on top until the answer lowers it.
                                                                           model->sendRequest(table ? table->tabelNumber
                                                                                                    : std::string(),
                                                                                              persons.get(),
                                                                                              [cover](bool sent) {
                                                                                                // On failure the cover stays closed and the model's
                                                                                                // alert explains why; the table and the count are
                                                                                                // kept, so Confirm can be pressed again. On success
                                                                                                // the model has already taken over a restaurant name
                                                                                                // from the answer, if there was one, before this
                                                                                                // runs.
                                                                                                if (sent)
                                                                                                  cover.set(true);
                                                                                              });
                                                                         },
                                                                         "dinein.confirm", !*model->inProgress))
                                                                 .padding(Horizontal, 20)}),
                                                     Spacer()});
  // A plain number for the cover's closure to capture, so the confirmation shows a fixed party
  // size.
  const std::int64_t party = selectPerson.get();
  // The restaurant name, unlike the party size, is read when the cover is built, so the
  // confirmation shows the name the model holds after the answer. The cover is attached outside
  // the alert and overlay and opens over the whole screen, not at a sheet's height.
  return dineInAlert(AnyView(column.padding(Top, 32)), model)
      .fullScreenCover(cover,
                       [model, party] { return AnyView(ConfirmedReservationView(*model->restaurantName, party)); })
      .accessibilityIdentifier("PersonSelectionView");
}

}  // namespace yumbora
