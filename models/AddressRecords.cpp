/*
 * Ties the JSON keys of delivery addresses and postcode results to their members, one table for
 * each record.
 */
#include "models/AddressRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

// The keys mix two styles, "delivery_status" beside "deliveryCharge", and must be kept exactly. A
// position changes type between the tables: copying one from a PostCodeModel into an AddressModel
// means turning numbers into text.
YUMBORA_DEFINE_RECORD(AddressModel, text("flat_no", &AddressModel::flatNo, 1),
                      text("delivery_status", &AddressModel::deliveryStatus, 2), integer("id", &AddressModel::id, 3),
                      text("title", &AddressModel::title, 4), text("address", &AddressModel::address, 5),
                      text("zipcode", &AddressModel::zipcode, 6), text("latitude", &AddressModel::latitude, 7),
                      text("longitude", &AddressModel::longitude, 8),
                      float64("deliveryCharge", &AddressModel::deliveryCharge, 9))

YUMBORA_DEFINE_RECORD(PostCodeModel, float64("latitude", &PostCodeModel::latitude, 1),
                      integer("id", &PostCodeModel::id, 2), float64("longitude", &PostCodeModel::longitude, 3),
                      text("street", &PostCodeModel::street, 4), text("post_town", &PostCodeModel::postTown, 5),
                      text("post_code", &PostCodeModel::postCode, 6))

}  // namespace yumbora
