-- The bank return readers find a title by what the bank sends back (RGM,
-- parcel, year or due date), in whatever unit the title belongs to.
CREATE INDEX IX_XOVDCAR_RGM_ANO ON XOVDCAR (CARNUMMAT, CARANOLET);
