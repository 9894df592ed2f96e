/*
 * Holds plain data without behaviour, arranged as a tree with DineInOrderModel at the root. The
 * root owns its customer and table by value and reaches order lines and payments through shared
 * pointers; a line leads on to its add-ons, ingredient changes and product, which can carry
 * selections of its own. Decoding starts from a freshly constructed record and overwrites the
 * members that have a table row, so the initializers here are what members marked local still hold
 * afterwards. Optional members keep "no value" apart from zero or empty text; plain members
 * cannot.
 */
#pragma once

// A dine-in order with its lines, their add-ons and ingredient changes, the
// products behind them and the payments taken. The line records are
// reference records; a copied order shares them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/Record.h"
#include "models/RestaurantRecords.h"

namespace yumbora {

struct OrderAddOnModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> AddonId;
  std::optional<double> price;
  std::optional<double> total;
  std::optional<std::string> name;
  std::optional<std::int64_t> updaterId;
};

struct OrderIngredientModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> with;
  std::optional<std::int64_t> without;
  std::optional<std::int64_t> quantity;
  std::optional<std::int64_t> productIngredientId;
  std::optional<double> price;
  std::optional<double> total;
  std::optional<std::string> name;
  std::optional<std::int64_t> updaterId;
};

struct IngredientModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> ingriedetnId;  // local
  std::optional<std::string> name;
  std::optional<std::int64_t> productId;
  std::optional<double> price;
  std::optional<double> priceWithout;
  std::optional<std::int64_t> with;
  std::int64_t quantity = 0;
  std::optional<std::int64_t> without;
};

// A chosen add-on; a group holds its choices as children.
struct DineInAddOnModel {
  std::optional<std::int64_t> id;
  std::optional<std::string> name;
  std::optional<std::string> addOnName;
  std::optional<std::int64_t> productId;
  std::optional<std::int64_t> maxQuantity;
  std::optional<double> price;
  std::optional<std::int64_t> minQuantity;
  std::int64_t quantity = 0;
  // Written when set but never read back: the decoder takes the children of
  // an "addon" object instead.
  std::optional<std::vector<std::shared_ptr<DineInAddOnModel>>> addon;
  // Nesting is by ownership, so a child must not hold one of its ancestors: encoding or comparing
  // would recurse without end, and the cycle would never be freed.
  std::optional<std::vector<std::shared_ptr<DineInAddOnModel>>> children;
  std::optional<std::int64_t> parentId;
  std::optional<std::int64_t> addOnId;  // local
  // Lost in a round trip: a count of 3 is back at 0 after encoding and decoding.
  std::int64_t selectedAddonCount = 0;  // local
};

struct ProductModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> orderProductId;  // local
  std::optional<std::string> name;
  std::optional<std::string> shortName;
  std::optional<std::int64_t> preparationLocationId;
  std::optional<std::string> description;
  std::optional<std::string> imageUrl;
  std::optional<double> price;
  std::optional<std::int64_t> categoryId;
  std::optional<std::int64_t> totalAddOn;
  // An integer with three states: no value, 0 and nonzero. Test the number itself, since
  // has_value() is true for 0 as well.
  std::optional<std::int64_t> isBanquet;
  std::optional<std::int64_t> isDineIn;
  std::optional<std::int64_t> autoAddon;
  std::optional<std::int64_t> autoModify;
  std::int64_t quantity = 0;
  double totalPrice = 0.0;
  double itemPrice = 0.0;        // local
  double addonPrice = 0.0;       // local
  double ingriedentPrice = 0.0;  // local
  std::optional<std::string> specialInstruction;
  std::optional<double> instructionPrice;
  std::optional<std::vector<std::shared_ptr<IngredientModel>>> arrSelectedIngrident;
  // No list and an empty list are different states, and comparison treats them as unequal.
  std::optional<std::vector<std::shared_ptr<DineInAddOnModel>>> arrSelectedAddOn;
  std::optional<std::int64_t> orderSplitId;
};

struct OrderProductModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> quantity;
  std::optional<std::string> specialInstruction;
  std::optional<double> price;
  std::vector<std::shared_ptr<OrderAddOnModel>> arrAddons;
  std::vector<std::shared_ptr<OrderIngredientModel>> arrIngriedent;
  std::optional<std::int64_t> orderId;
  std::optional<std::int64_t> prodcutId;
  std::optional<std::string> productName;
  std::optional<double> subTotal;
  std::optional<double> addonPrice;
  std::optional<double> ingredientsPrice;
  std::optional<double> total;
  std::shared_ptr<ProductModel> product;  // null for none
  std::optional<std::int64_t> prepLocationId;
  std::optional<std::int64_t> updaterId;
};

struct PaymentOrderModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> paymentMethodId;
  std::optional<std::string> paymentMethodName;
  std::optional<double> amount;
  std::optional<std::int64_t> orderSplitId;
  std::optional<std::int64_t> voucherId;
  std::optional<std::string> txnId;
  // Text keeps leading zeros: "0042" stays as it is, where an integer would give 42.
  std::optional<std::string> chequeNumber;
  std::optional<std::string> ccNumber;
  std::optional<std::int64_t> updaterId;
  std::optional<std::string> voucherCode;
};

// A dine-in order. A damaged line, payment, customer or table never fails
// it: that part is emptied.
struct DineInOrderModel {
  std::int64_t id = 0;
  std::int64_t customerId = 0;
  std::int64_t updaterId = 0;
  std::int64_t tableId = 0;
  std::int64_t noGuest = 0;
  std::int64_t orderTypeId = 0;
  std::string orderType;
  std::int64_t orderStatusId = 0;
  std::int64_t orderActionId = 0;
  // Amounts are binary doubles, so 0.1 + 0.2 does not equal 0.3 exactly. Keep them finite, as the
  // double coder throws EncodingError on NaN or infinity.
  double subTotal = 0.0;
  double tax = 0.0;
  double serviceCharge = 0.0;
  double gratuity = 0.0;
  double discount = 0.0;
  double total = 0.0;
  double totalPaid = 0.0;
  std::string deliveryDate;
  std::string comment;
  std::string customerName;
  // Under Nested::Drop the list decoder clears the whole list at the first bad element: a valid
  // line followed by the number 5 leaves zero lines, not one.
  std::vector<std::shared_ptr<OrderProductModel>> arrProducts;
  std::vector<std::shared_ptr<PaymentOrderModel>> arrOrderPayments;
  std::int64_t splitCount = 0;
  // Leave this and the table without initializers: the nested record decoder returns early on a
  // missing member and relies on finding a default record.
  CustomerModel customer;
  TableModel table;
};

// Each declaration needs a matching YUMBORA_DEFINE_RECORD, which supplies the table, decode and
// encode bodies.
YUMBORA_DECLARE_RECORD(OrderAddOnModel);
YUMBORA_DECLARE_RECORD(OrderIngredientModel);
YUMBORA_DECLARE_RECORD(IngredientModel);
YUMBORA_DECLARE_RECORD(DineInAddOnModel);
YUMBORA_DECLARE_RECORD(ProductModel);
YUMBORA_DECLARE_RECORD(OrderProductModel);
YUMBORA_DECLARE_RECORD(PaymentOrderModel);
YUMBORA_DECLARE_RECORD(DineInOrderModel);

}  // namespace yumbora
