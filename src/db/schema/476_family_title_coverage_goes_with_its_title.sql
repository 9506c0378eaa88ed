-- A family's title bills its other children while it is there: deleted
-- (by hand, by a cancellation, by a transfer's save, by any statement), the
-- rows that name whom it billed go with it, in the same transaction, so a
-- later title of the same RGM and parcel is never taken for the family's.
-- Rows left behind by titles deleted before are removed.
-- Each statement can run again: a step cut half way is applied again whole.
CREATE OR ALTER TRIGGER MORVALINE_TITULO_DA_FAMILIA_SAI FOR XOVDCAR AFTER DELETE POSITION 0 AS BEGIN DELETE FROM MORVALINE_TITULO_DA_FAMILIA F WHERE F.CARNUMUNI = OLD.CARNUMUNI AND F.CARANOLET = OLD.CARANOLET AND F.CARTIPPAG = OLD.CARTIPPAG AND F.CARNUMPAR = OLD.CARNUMPAR AND F.CARNUMMAT = OLD.CARNUMMAT; END;
DELETE FROM MORVALINE_TITULO_DA_FAMILIA F WHERE NOT EXISTS (SELECT 1 FROM XOVDCAR C WHERE C.CARNUMUNI = F.CARNUMUNI AND C.CARANOLET = F.CARANOLET AND C.CARTIPPAG = F.CARTIPPAG AND C.CARNUMPAR = F.CARNUMPAR AND C.CARNUMMAT = F.CARNUMMAT);
