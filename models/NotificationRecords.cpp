/*
 * Ties the JSON keys of a notification and of the user row nested in it to their members. The User
 * table stands on its own, and the "user" row of NotificationModel hands the nested object to it.
 * The kind of each row follows the type of its member, integer for std::int64_t and text for
 * std::string, so changing a member's type means changing its row too.
 */
#include "models/NotificationRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

// Keys match exactly, case included, so the mix of "restaurantId" and "user_id" in the
// notification table has to stay as it is. The lenient decoders bridge differences of kind: a
// "status" or "email_verify" sent as the number 1 becomes the text "1". An integer row such as
// "wallet_amount" cuts a number like 12.75 to 12, while the text "12.75" gives no value, since
// text must be a strict base-10 whole number.
YUMBORA_DEFINE_RECORD(User, integer("id", &User::id, 1), integer("role_id", &User::roleID, 2),
                      text("username", &User::username, 3), text("permissions", &User::permissions, 4),
                      text("sms_permissions", &User::smsPermissions, 5), text("first_name", &User::firstName, 6),
                      text("last_name", &User::lastName, 7), text("phone_number", &User::phoneNumber, 8),
                      text("address", &User::address, 9), text("referral_code", &User::referralCode, 10),
                      text("referred_by", &User::referredBy, 11), integer("wallet_amount", &User::walletAmount, 12),
                      text("image", &User::image, 13), text("cover_image", &User::coverImage, 14),
                      text("newsletter", &User::newsletter, 15), text("device_type", &User::deviceType, 16),
                      text("device_id", &User::deviceID, 17), integer("order_place", &User::orderPlace, 18),
                      integer("order_accept", &User::orderAccept, 19), integer("order_reject", &User::orderReject, 20),
                      integer("order_delivered", &User::orderDelivered, 21),
                      integer("book_table", &User::bookTable, 22), integer("book_status", &User::bookStatus, 23),
                      integer("important_update", &User::importantUpdate, 24), text("status", &User::status, 25),
                      text("deleted_status", &User::deletedStatus, 26), text("created", &User::created, 27),
                      text("modified", &User::modified, 28), text("social_id", &User::socialID, 29),
                      text("email_verify", &User::emailVerify, 30), text("phone_verify", &User::phoneVerify, 31),
                      text("ip_address", &User::ipAddress, 32), text("contact_type", &User::contactType, 33),
                      text("mobile", &User::mobile, 34), text("image_url", &User::imageURL, 35),
                      text("thumb_url", &User::thumbURL, 36))

YUMBORA_DEFINE_RECORD(NotificationModel, integer("id", &NotificationModel::id, 1),
                      integer("restaurantId", &NotificationModel::restaurantId, 2),
                      integer("user_id", &NotificationModel::userID, 3),
                      integer("order_id", &NotificationModel::orderID, 4),
                      text("restaurant_name", &NotificationModel::restaurantName, 5),
                      text("title", &NotificationModel::title, 6), text("content", &NotificationModel::content, 7),
                      text("status", &NotificationModel::status, 8), text("created", &NotificationModel::created, 9),
                      record("user", &NotificationModel::user, Nested::Pass, 10))

}  // namespace yumbora
